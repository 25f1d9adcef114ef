// The state dump, read back with Bullet's world importer: the same bodies, shapes and
// transforms as the world holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "BulletWorldImporter/btBulletWorldImporter.h"
#include "btBulletDynamicsCommon.h"
#include "WorldInternalSupport.h"

using namespace WorldTest;

namespace
{
class WorldDump : public ::testing::Test, public WorldFixture
{
protected:
    // A test that stops before dumping leaves no file, and remove then just returns false.
    ~WorldDump() override { std::filesystem::remove(path); }

    // The process id keeps test processes that run at the same time off each other's files. Tests
    // within one process share the path, so each removes its file when it ends.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quilex-world-dump-" + std::to_string(::getpid()) + ".bullet");
};

// Looks a body up by its position, so the tests don't depend on the order in which the importer
// lists bodies. The first one within 1e-6 on all three axes is returned, or null if there is none,
// so bodies under test need distinct positions.
const btCollisionObject* BodyNear(btBulletWorldImporter& importer, const JPH::DVec3& position)
{
    for (int index = 0; index < importer.getNumRigidBodies(); ++index)
    {
        const btCollisionObject* body = importer.getRigidBodyByIndex(index);
        const btVector3& origin = body->getWorldTransform().getOrigin();
        if (std::abs(origin.x() - position.GetX()) < 1e-6 && std::abs(origin.y() - position.GetY()) < 1e-6 &&
            std::abs(origin.z() - position.GetZ()) < 1e-6)
            return body;
    }
    return nullptr;
}
} // namespace

TEST_F(WorldDump, ImporterLoadsTheSameBodiesShapesAndTransforms)
{
    // An eighth of a turn about Y: the sine and cosine of 22.5 degrees, half of the 45 degree
    // angle.
    const JPH::Quat turned = JPH::Quat(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    auto floor = world->CreateStaticBody(floorBox.Shape(), JPH::DVec3(0, -1, 0), JPH::Quat::sIdentity(), true);
    auto ball = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(1.5, 4.0, -2.0), JPH::Quat::sIdentity(), true);
    auto crate = world->CreateMovingBody(box.Shape(), JPH::DVec3(-3.0, 2.0, 0.25), turned, true);

    ASSERT_TRUE(world->DumpSystemState(path.string()));

    // With no dynamics world given, the importer keeps the loaded bodies in its own list, where
    // BodyNear searches them.
    btBulletWorldImporter importer(nullptr);
    ASSERT_TRUE(importer.loadFile(path.string().c_str()));
    EXPECT_EQ(importer.getNumRigidBodies(), 3);

    const btCollisionObject* floorCopy = BodyNear(importer, JPH::DVec3(0, -1, 0));
    const btCollisionObject* ballCopy = BodyNear(importer, JPH::DVec3(1.5, 4.0, -2.0));
    const btCollisionObject* crateCopy = BodyNear(importer, JPH::DVec3(-3.0, 2.0, 0.25));
    // These stop the test on a missing body, because the copies are dereferenced from here on.
    ASSERT_NE(floorCopy, nullptr);
    ASSERT_NE(ballCopy, nullptr);
    ASSERT_NE(crateCopy, nullptr);

    EXPECT_EQ(ballCopy->getCollisionShape()->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    EXPECT_EQ(crateCopy->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    EXPECT_EQ(floorCopy->getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    EXPECT_TRUE(floorCopy->isStaticObject());
    EXPECT_FALSE(ballCopy->isStaticObject());

    const btQuaternion rotation = crateCopy->getWorldTransform().getRotation();
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped. Equal rotations give 1.
    EXPECT_NEAR(std::abs(rotation.dot(btQuaternion(0.0, 0.38268343, 0.0, 0.92387953))), 1.0, 1e-6);

    // Frees the loaded bodies and shapes, which leaves the three copy pointers dangling, so it
    // comes after the last check on them.
    importer.deleteAllData();
    for (auto* body : {&crate, &ball, &floor})
        world->DestroyBody(*body);
}

TEST_F(WorldDump, SecondDumpReplacesTheFirst)
{
    auto ball = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 4, 0), JPH::Quat::sIdentity(), true);
    auto crate = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 8, 0), JPH::Quat::sIdentity(), true);
    ASSERT_TRUE(world->DumpSystemState(path.string()));
    world->DestroyBody(crate);
    ASSERT_TRUE(world->DumpSystemState(path.string()));

    btBulletWorldImporter importer(nullptr);
    ASSERT_TRUE(importer.loadFile(path.string().c_str()));
    // Two bodies went into the first dump and one into the second. A count of 1 shows that nothing
    // of the first dump is read back.
    EXPECT_EQ(importer.getNumRigidBodies(), 1);
    importer.deleteAllData();
    world->DestroyBody(ball);
}
