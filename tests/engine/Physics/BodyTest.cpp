// Body ids, the body table, locks and the motion setters.

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace JPH;
using namespace PhysicsTest;

namespace {

// The half extent of 0.5 gives a cube with 1 m sides, centred at height 1. The layer follows the
// motion type, so static boxes land in the static layer and all others in the moving one.
BodyCreationSettings BoxSettings(EMotionType inMotionType = EMotionType::Dynamic)
{
    return BodyCreationSettings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(0.0, 1.0, 0.0), Quat::sIdentity(),
        inMotionType, inMotionType == EMotionType::Static ? Layers::Static : Layers::Moving);
}

} // namespace

// An id combines a slot index with a sequence number. Reusing the slot keeps the index but changes
// the id, which is how an old id is told apart from the new body's.
TEST(PhysicsBody, DestroyedIdFindsNothingAlsoAfterItsSlotIsReused)
{
    World world;
    Body* first = world.Bodies().CreateBody(BoxSettings());
    ASSERT_NE(first, nullptr);
    const BodyID firstID = first->GetID();
    world.Bodies().DestroyBody(firstID);
    EXPECT_FALSE(BodyLockRead(world.mSystem.GetBodyLockInterface(), firstID).Succeeded());

    Body* second = world.Bodies().CreateBody(BoxSettings());
    ASSERT_NE(second, nullptr);
    const BodyID secondID = second->GetID();
    EXPECT_EQ(secondID.GetIndex(), firstID.GetIndex()) << "the slot is reused";
    EXPECT_NE(secondID, firstID);
    EXPECT_FALSE(BodyLockRead(world.mSystem.GetBodyLockInterface(), firstID).Succeeded());
    // The check of the id does not depend on locking, so the interface without locks has to reject
    // the old id too.
    EXPECT_FALSE(BodyLockWrite(world.mSystem.GetBodyLockInterfaceNoLock(), firstID).Succeeded());
    {
        // The block ends the lock before the calls below, which work on the same slot.
        BodyLockRead lock(world.mSystem.GetBodyLockInterface(), secondID);
        ASSERT_TRUE(lock.Succeeded());
        EXPECT_EQ(&lock.GetBody(), second);
    }

    // Operations through the old id leave the new body alone.
    world.Bodies().SetPosition(firstID, RVec3(5.0, 5.0, 5.0), EActivation::Activate);
    // A second destroy through the old id must not remove the body that now lives in the slot, so
    // the count stays at 1.
    world.Bodies().DestroyBody(firstID);
    EXPECT_EQ(world.Bodies().GetPosition(secondID), RVec3(0.0, 1.0, 0.0));
    EXPECT_EQ(world.mSystem.GetNumBodies(), 1u);
}

TEST(PhysicsBody, InvalidIdTakesNoLockAndFindsNothing)
{
    World world;
    const BodyID invalid;
    // A default-constructed id has all 32 bits set. Lookups through it fail, and getters answer
    // with a neutral value such as 0.
    EXPECT_TRUE(invalid.IsInvalid());
    EXPECT_EQ(invalid.GetIndexAndSequenceNumber(), 0xFFFFFFFFu);
    EXPECT_FALSE(BodyLockWrite(world.mSystem.GetBodyLockInterface(), invalid).Succeeded());
    EXPECT_FALSE(world.Bodies().IsAdded(invalid));
    EXPECT_EQ(world.Bodies().GetUserData(invalid), 0u);
    // This id is not the invalid one, but its index lies outside the table, so the index has to be
    // checked before it is used.
    EXPECT_FALSE(BodyLockRead(world.mSystem.GetBodyLockInterface(), BodyID(12345, 0)).Succeeded())
        << "beyond the table";
}

TEST(PhysicsBody, FullBodyTableRefusesNewBodies)
{
    // The second argument limits the table to three bodies.
    World world(0, 3);
    std::vector<BodyID> ids;
    for (int i = 0; i < 3; ++i)
    {
        Body* body = world.Bodies().CreateBody(BoxSettings());
        ASSERT_NE(body, nullptr);
        ids.push_back(body->GetID());
    }
    EXPECT_EQ(world.Bodies().CreateBody(BoxSettings()), nullptr);
    // When no body can be created, the combined call reports it through an invalid id instead of a
    // null pointer. Neither failed attempt changes the body count.
    EXPECT_TRUE(world.Bodies().CreateAndAddBody(BoxSettings(), EActivation::Activate).IsInvalid());
    EXPECT_EQ(world.mSystem.GetNumBodies(), 3u);
    world.Bodies().DestroyBody(ids[1]);
    // Destroying one body frees exactly the slot that this creation needs.
    EXPECT_NE(world.Bodies().CreateBody(BoxSettings()), nullptr);
}

TEST(PhysicsBody, CreatedBodyIsRegisteredButNotSimulatedUntilAdded)
{
    World world;
    Body* body = world.Bodies().CreateBody(BoxSettings());
    const BodyID id = body->GetID();
    EXPECT_FALSE(world.Bodies().IsAdded(id));
    EXPECT_FALSE(body->IsActive());
    // Ten steps would make an added dynamic body fall. This one is not yet part of the simulation
    // and stays at height 1.
    world.Step(10);
    EXPECT_EQ(world.Bodies().GetPosition(id), RVec3(0.0, 1.0, 0.0));

    world.Bodies().AddBody(id, EActivation::DontActivate);
    EXPECT_TRUE(world.Bodies().IsAdded(id));
    EXPECT_FALSE(world.Bodies().IsActive(id)) << "added asleep";
    // The body is already in the world, so the whole call is ignored, including its request to
    // activate. Waking it takes ActivateBody.
    world.Bodies().AddBody(id, EActivation::Activate);
    EXPECT_FALSE(world.Bodies().IsActive(id)) << "adding twice does nothing";
    world.Bodies().ActivateBody(id);
    EXPECT_TRUE(world.Bodies().IsActive(id));
    // Removing also deactivates the body but does not destroy it, so its id can still be queried.
    world.Bodies().RemoveBody(id);
    EXPECT_FALSE(world.Bodies().IsAdded(id));
    EXPECT_FALSE(world.Bodies().IsActive(id));
}

TEST(PhysicsBody, UserDataHoldsAll64Bits)
{
    World world;
    // The value fills the upper half and ends in 0x15. The xor with 7 below turns that into 0x12,
    // flipping each of the lowest three bits, so storage that drops high or low bits would be
    // noticed.
    const uint64 value = 0xFEDCBA9876543210ull | 5;
    BodyCreationSettings settings = BoxSettings();
    settings.mUserData = value;
    Body* body = world.Bodies().CreateBody(settings);
    EXPECT_EQ(body->GetUserData(), value);
    body->SetUserData(value ^ 7);
    EXPECT_EQ(world.Bodies().GetUserData(body->GetID()), value ^ 7);
}

TEST(PhysicsBody, ClampedVelocitySettersZeroLockedAxesThenLimitTheSpeed)
{
    World world;
    BodyCreationSettings settings = BoxSettings();
    settings.mAllowedDOFs = EAllowedDOFs::All & ~(EAllowedDOFs::TranslationY | EAllowedDOFs::RotationX);
    Body& body = *world.Bodies().CreateBody(settings);
    // Written out, the remaining mask is 0x35.
    EXPECT_EQ(body.GetMotionProperties()->GetAllowedDOFs(), EAllowedDOFs(0x3D & ~0x08));
    EXPECT_FLOAT_EQ(body.GetMotionProperties()->GetMaxLinearVelocity(), 500.0f);
    EXPECT_FLOAT_EQ(body.GetMotionProperties()->GetMaxAngularVelocity(), 0.25f * JPH_PI * 60.0f);

    // The locked Y drops out first, leaving a length of 5000. Scaling by 0.1 to the limit of 500
    // gives (300, 0, 400), which keeps the X to Z ratio of 0.75.
    body.SetLinearVelocityClamped(Vec3(3000.0f, 7.0f, 4000.0f));
    const Vec3 linear = body.GetLinearVelocity();
    EXPECT_EQ(linear.GetY(), 0.0f);
    EXPECT_NEAR(linear.Length(), 500.0f, 1e-3f);
    EXPECT_NEAR(linear.GetX() / linear.GetZ(), 0.75f, 1e-5f);

    body.SetAngularVelocityClamped(Vec3(9.0f, 1.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), Vec3(0.0f, 1.0f, 0.0f));
    // The limit is a quarter of pi times 60, about 47.1 radians per second, so 100 is cut down to
    // that.
    body.SetAngularVelocityClamped(Vec3(0.0f, 100.0f, 0.0f));
    EXPECT_NEAR(body.GetAngularVelocity().GetY(), 0.25f * JPH_PI * 60.0f, 1e-3f);

    body.AddAngularImpulse(Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetAngularVelocity().GetX(), 0.0f) << "no turn about a locked axis";
}

TEST(PhysicsBody, ImpulseChangesVelocityByImpulseOverMass)
{
    World world;
    Body& body = *world.Bodies().CreateBody(BoxSettings());
    // Reading the mass back from the body keeps the expected velocity exact: an impulse of 3 times
    // the mass must add 3 m/s whatever the mass is.
    const float mass = 1.0f / body.GetMotionProperties()->GetInverseMass();
    EXPECT_NEAR(mass, 1000.0f, 1.0f) << "a 1 m box of the default density";
    body.AddImpulse(Vec3(0.0f, 0.0f, 3.0f * mass));
    EXPECT_NEAR(body.GetLinearVelocity().GetZ(), 3.0f, 1e-5f);
}

TEST(PhysicsBody, StaticBodyHasNoMotion)
{
    World world;
    Body& body = *world.Bodies().CreateBody(BoxSettings(EMotionType::Static));
    EXPECT_TRUE(body.IsStatic());
    // Static bodies carry no motion properties, so the setters below have to recognise this and
    // return, and the getters answer zero.
    EXPECT_EQ(body.GetMotionProperties(), nullptr);
    body.SetLinearVelocityClamped(Vec3(1.0f, 2.0f, 3.0f));
    body.AddImpulse(Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.GetLinearVelocity(), Vec3::sZero());
    EXPECT_EQ(body.GetAngularVelocity(), Vec3::sZero());
}

TEST(PhysicsBody, PositionIsTheShapeOriginAndRotationAsSet)
{
    World world;
    Body& body = *world.Bodies().CreateBody(BoxSettings());
    const RVec3 position(1000000.125, -2.5, 3.0);
    const Quat rotation = Quat::sRotation(Vec3(1.0f, 2.0f, 3.0f).Normalized(), 1.1f);
    world.Bodies().SetPositionAndRotation(body.GetID(), position, rotation, EActivation::DontActivate);
    EXPECT_EQ(body.GetPosition(), position) << "double precision kept";
    EXPECT_TRUE(body.GetRotation().IsClose(rotation, 1e-10f));
    // A box has its centre of mass at its origin, so no rotated offset comes between the two
    // positions and they can be compared exactly.
    EXPECT_EQ(body.GetCenterOfMassPosition(), position);
}

TEST(PhysicsBody, SetPositionAndRotationWhenChangedLeavesAnUnchangedBodyAsleep)
{
    World world;
    const BodyID id = world.Add(BoxSettings(), EActivation::DontActivate);
    // Passes the current position and rotation. The request to activate takes effect only if
    // something differs, so the body stays asleep.
    world.Bodies().SetPositionAndRotationWhenChanged(
        id, world.Bodies().GetPosition(id), world.Bodies().GetRotation(id), EActivation::Activate);
    EXPECT_FALSE(world.Bodies().IsActive(id));
    world.Bodies().SetPositionAndRotationWhenChanged(
        id, RVec3(0.0, 2.0, 0.0), Quat::sIdentity(), EActivation::Activate);
    EXPECT_TRUE(world.Bodies().IsActive(id));
    EXPECT_EQ(world.Bodies().GetPosition(id), RVec3(0.0, 2.0, 0.0));
}

TEST(PhysicsBody, ChangingTheShapeKeepsPositionAndUpdatesMass)
{
    World world;
    const BodyID id = world.Add(BoxSettings(), EActivation::DontActivate);
    RefConst<Shape> bigger = new BoxShape(Vec3::sReplicate(1.0f));
    // The third argument asks for new mass properties. Sides of 2 m give 8 cubic metres, so the
    // mass rises from about 1000 to 8000. The change is made before the read lock is taken, since
    // changing the shape needs access to the same body.
    world.Bodies().SetShape(id, bigger, true, EActivation::DontActivate);
    BodyLockRead lock(world.mSystem.GetBodyLockInterface(), id);
    EXPECT_EQ(lock.GetBody().GetShape(), bigger.GetPtr());
    EXPECT_EQ(lock.GetBody().GetPosition(), RVec3(0.0, 1.0, 0.0));
    EXPECT_NEAR(1.0f / lock.GetBody().GetMotionProperties()->GetInverseMass(), 8000.0f, 8.0f);
    EXPECT_FALSE(lock.GetBody().IsActive());
}

// Four threads create, move and destroy bodies through the same interface at once. Each creates
// 200 and destroys those with an even index, so 100 per thread and 400 in total remain. The table
// of 4096 leaves ample room, so no creation may fail.
TEST(PhysicsBody, LockingInterfaceServesSeveralThreadsAtOnce)
{
    World world(0, 4096);
    RefConst<Shape> shape = new BoxShape(Vec3::sReplicate(0.5f));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            BodyInterface& bodies = world.Bodies();
            for (int i = 0; i < 200; ++i)
            {
                // Threads work in columns 10 m apart, and the surviving boxes of a column end up 4
                // m apart, so the bodies do not overlap.
                const BodyID id = bodies.CreateAndAddBody(BodyCreationSettings(shape, RVec3(10.0 * t, 2.0 * i, 0.0),
                                                              Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving),
                    EActivation::Activate);
                // A failed assertion leaves only this thread's function. The other threads go on
                // and are still joined.
                ASSERT_FALSE(id.IsInvalid());
                bodies.SetPosition(id, RVec3(10.0 * t, 2.0 * i + 1.0, 0.0), EActivation::Activate);
                if (i % 2 == 0)
                {
                    bodies.RemoveBody(id);
                    bodies.DestroyBody(id);
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(world.mSystem.GetNumBodies(), 400u);
    EXPECT_EQ(world.mSystem.GetNumActiveBodies(), 400u);
    // Stepping afterwards runs the simulation over the bodies that the threads left behind.
    world.Step(2);
}
