#pragma once

#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace WorldTest {

// One world with a captured log, a 1 m box of mass 1000 and readers of a body's state,
// all through the exports. Bodies made with Track are destroyed and released at the end.
class BodyApiFixture : public ::testing::Test
{
public:
    static constexpr float BoxMass = 1000.0f;

protected:
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
    }

    void TearDown() override
    {
        // Destroying also takes detached bodies; others are refused and go with the world.
        for (PhysicsBody* body : tracked)
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        ReleaseShape(box);
        DestroyPhysicalWorld(world);
    }

    PhysicsBody* Track(PhysicsBody* body)
    {
        EXPECT_NE(body, nullptr);
        tracked.push_back(body);
        return body;
    }

    PhysicsBody* MovingBox(JVec3 position, bool addToWorld = true)
    {
        return Track(PhysicalWorldCreateMovingBody(world, box, position, Identity, addToWorld));
    }

    // A moving box in the world that sleeps: added without activation.
    PhysicsBody* SleepingBox(JVec3 position)
    {
        PhysicsBody* body = MovingBox(position, false);
        PhysicalWorldAddBody(world, body, false);
        return body;
    }

    PhysicsBody* LockedBox(JVecF3 lockedAxes, bool lockRotation)
    {
        return Track(PhysicalWorldCreateMovingBodyWithAxisLock(
            world, box, JVec3{0.0, 0.0, 0.0}, Identity, lockedAxes, lockRotation, true));
    }

    // Runs exactly count fixed steps, one per process call.
    void Steps(int count)
    {
        if (!primed)
        {
            ProcessPhysicalWorld(world, StepLength * 0.5f);
            primed = true;
        }
        for (int step = 0; step < count; ++step)
            ProcessPhysicalWorld(world, StepLength);
    }

    JVec3 Position(PhysicsBody* body) { return ReadPosition(world, body); }
    JQuat Rotation(PhysicsBody* body) { return ReadRotation(world, body); }
    JVecF3 Velocity(PhysicsBody* body) { return ReadVelocity(world, body); }
    JVecF3 AngularVelocity(PhysicsBody* body) { return ReadAngularVelocity(world, body); }

    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
    std::vector<PhysicsBody*> tracked;
    bool primed = false;
};

inline void ExpectNear(JVecF3 actual, JVecF3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(JVec3 actual, JVec3 expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(JQuat actual, JQuat expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

} // namespace WorldTest
