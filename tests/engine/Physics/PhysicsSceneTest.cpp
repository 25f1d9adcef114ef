// The state dump, read back with Bullet's own world importer.

#include "engine/Physics/PhysicsScene.h"

#include "PhysicsTestSupport.h"
#include "engine/Physics/StreamOutWrapper.h"

#include <BulletWorldImporter/btBulletWorldImporter.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace JPH;
using namespace PhysicsTest;

// Makes four bodies, writes the scene to a string and loads that into an empty Bullet world.
// Bodies are compared by index, so the dump has to keep the order in which they were created.
TEST(PhysicsScene, DumpHoldsEveryBodyWithItsShapeAndTransform)
{
    World world;
    // Two different components that are not zero, so swapped axes or a default gravity would show
    // up.
    world.mSystem.SetGravity(Vec3(0.0f, -3.0f, 1.0f));
    // Three bodies share this one box, so the file should hold two shapes for four bodies.
    RefConst<Shape> box = new BoxShape(Vec3(0.5f, 0.25f, 1.0f));
    RefConst<Shape> sphere = new SphereShape(0.75f);
    struct Expected
    {
        RVec3 mPosition;
        Quat mRotation;
        bool mStatic;
        // Chooses the shape when the body is made and is compared with the imported shape's type
        // afterwards.
        int mShapeType;
    };
    std::vector<Expected> expected = {
        {RVec3(0.0, -0.5, 0.0), Quat::sIdentity(), true, BOX_SHAPE_PROXYTYPE},
        {RVec3(1.0, 2.0, 3.0), Quat::sRotation(Vec3::sAxisY(), 0.5f), false, BOX_SHAPE_PROXYTYPE},
        {RVec3(-4.0, 5.0, 6.5), Quat::sIdentity(), false, SPHERE_SHAPE_PROXYTYPE},
        {RVec3(7.0, 8.0, 9.0), Quat::sRotation(Vec3::sAxisX(), 1.0f), false, BOX_SHAPE_PROXYTYPE},
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        BodyCreationSettings settings(e.mShapeType == SPHERE_SHAPE_PROXYTYPE ? sphere : box, e.mPosition, e.mRotation,
            e.mStatic ? EMotionType::Static : EMotionType::Dynamic, e.mStatic ? Layers::Static : Layers::Moving);
        // Gives 0.1, 0.2, 0.3 and 0.4, so every body can be told apart and a mixed-up order fails
        // the friction check.
        settings.mFriction = 0.1f * float(i + 1);
        // CreateBody only makes the body; it joins the simulation with AddBody.
        Body* body = world.Bodies().CreateBody(settings);
        // The last body stays out of the simulation; the dump holds it all the same.
        if (i + 1 < expected.size())
            world.Bodies().AddBody(body->GetID(), EActivation::Activate);
    }

    Ref<PhysicsScene> scene = new PhysicsScene;
    scene->FromPhysicsSystem(&world.mSystem);
    std::stringstream stream;
    StreamOutWrapper wrapper(stream);
    scene->SaveBinaryState(wrapper, true, true);
    ASSERT_FALSE(wrapper.IsFailed());
    std::string bytes = stream.str();
    // A Bullet file starts with a header of 12 bytes, so a longer string means that something
    // follows it.
    ASSERT_GT(bytes.size(), 12u);
    // The seventh letter gives the precision: d for double, f for float.
    EXPECT_EQ(bytes.substr(0, 7), "BULLETd") << "double-precision Bullet file";

    // The world keeps pointers to the four objects above it. They are declared first so that they
    // are destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld importedWorld(&dispatcher, &broadphase, &solver, &configuration);
    btBulletWorldImporter importer(&importedWorld);
    // The importer takes a writable buffer, which is why the string is not const.
    ASSERT_TRUE(importer.loadFileFromMemory(bytes.data(), int(bytes.size())));
    // These values are exact in float and in double, so they can be compared without a tolerance.
    EXPECT_EQ(importedWorld.getGravity(), btVector3(0.0, -3.0, 1.0));
    ASSERT_EQ(importer.getNumRigidBodies(), int(expected.size()));
    EXPECT_EQ(importer.getNumCollisionShapes(), 2) << "shared shapes are written once";
    for (int i = 0; i < importer.getNumRigidBodies(); ++i)
    {
        const btRigidBody* body = btRigidBody::upcast(importer.getRigidBodyByIndex(i));
        ASSERT_NE(body, nullptr);
        const Expected& e = expected[size_t(i)];
        const btTransform& transform = body->getWorldTransform();
        EXPECT_NEAR(transform.getOrigin().x(), e.mPosition.GetX(), 1e-9) << i;
        EXPECT_NEAR(transform.getOrigin().y(), e.mPosition.GetY(), 1e-9) << i;
        EXPECT_NEAR(transform.getOrigin().z(), e.mPosition.GetZ(), 1e-9) << i;
        const btQuaternion rotation = transform.getRotation();
        // A quaternion and its negative stand for the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(rotation.dot(
                        btQuaternion(e.mRotation.GetX(), e.mRotation.GetY(), e.mRotation.GetZ(), e.mRotation.GetW()))),
            1.0, 1e-6)
            << i;
        EXPECT_EQ(body->getCollisionShape()->getShapeType(), e.mShapeType) << i;
        // Bullet marks a body that cannot be moved by an inverse mass of 0.
        EXPECT_EQ(body->getInvMass() == 0, e.mStatic) << i;
        // The friction was set as a float, so it matches the double value only to about 1e-6.
        EXPECT_NEAR(body->getFriction(), 0.1 * double(i + 1), 1e-6) << i;
    }
    // The importer owns the bodies and shapes it made. They have to go while importedWorld still
    // exists, because the bodies are taken out of it first.
    importer.deleteAllData();
}
