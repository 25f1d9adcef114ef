// Axis locks through the exports: the locked coordinates and rotations hold exactly under
// gravity and impacts, and a lock lives and ends with its body.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <vector>

using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace {

// The log is a member, so it exists before SetUp makes the world and outlives TearDown. Handles
// made through Moving belong to the fixture and must not be released by a test.
class AxisLockApi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
        smallBox = CreateBoxShape(0.3f, 1000.0f);
        floorBox = CreateBoxShapeWithDimensions(JVecF3{50.0f, 0.5f, 50.0f}, 1000.0f);
        floor = PhysicalWorldCreateStaticBody(world, floorBox, JVec3{0, -0.5, 0}, Identity, true);
    }

    void TearDown() override
    {
        // Any message of level 3 or above fails the test, so a test that provokes one has to clear
        // the log. The check stands before the cleanup because destroying the world with the floor
        // still in it is itself reported at level 3.
        for (const auto& message : log.Messages())
            EXPECT_LT(message.level, 3) << message.text;
        for (PhysicsBody* body : bodies)
            ReleasePhysicsBodyReference(body);
        ReleasePhysicsBodyReference(floor);
        ReleaseShape(box);
        ReleaseShape(smallBox);
        ReleaseShape(floorBox);
        DestroyPhysicalWorld(world);
    }

    PhysicsBody* Moving(ShapeWrapper* shape, JVec3 position, bool addToWorld = true)
    {
        // Kept in creation order: the first test finds the small box of a throw as the last entry.
        bodies.push_back(PhysicalWorldCreateMovingBody(world, shape, position, Identity, addToWorld));
        return bodies.back();
    }

    // A spinning box thrown onto the floor, with a smaller box dropped onto its edge.
    PhysicsBody* ThrownBox()
    {
        PhysicsBody* thrown = Moving(box, JVec3{0, 1.5, 0});
        // The throw has speed along and spin about all three axes, so each locked direction has
        // motion to suppress.
        SetBodyVelocityAndAngularVelocity(world, thrown, JVecF3{2, -1, 1.5f}, JVecF3{1, 2, 3});
        Moving(smallBox, JVec3{0.6, 3, 0.3});
        return thrown;
    }

    void Steps(int count)
    {
        for (int step = 0; step < count; ++step)
            ProcessPhysicalWorld(world, StepLength);
    }

    JVec3 Position(PhysicsBody* body) { return WorldTest::ReadPosition(world, body); }
    JQuat Rotation(PhysicsBody* body) { return WorldTest::ReadRotation(world, body); }

    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
    ShapeWrapper* smallBox = nullptr;
    ShapeWrapper* floorBox = nullptr;
    PhysicsBody* floor = nullptr;
    std::vector<PhysicsBody*> bodies;
};

double Component(JVec3 vector, int axis) { return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z; }

// For a unit quaternion x, y and z are the turn axis scaled by the sine of half the angle. A body
// that starts at identity and turns about y alone therefore keeps x and z at zero.
float Component(JQuat rotation, int axis) { return axis == 0 ? rotation.x : axis == 1 ? rotation.y : rotation.z; }

} // namespace

TEST_F(AxisLockApi, LockedCoordinatesAndRotationsHoldExactly)
{
    struct Case
    {
        JVecF3 axis;
        bool lockRotation;
        bool held[3]; // coordinates that must not change
        int onlyTurnAxis; // the one axis the body may turn about; -1: any, 3: none
    };
    // A nonzero component locks its coordinate whatever its size or sign, as 0.5 and -2 show. With
    // the rotation flag, one locked axis leaves only the turn about that axis, two leave no turn,
    // and a zero vector locks nothing at all.
    const Case cases[] = {
        {{0, 1, 0}, false, {false, true, false}, -1},
        {{0, 1, 0}, true, {false, true, false}, 1},
        {{1, 0, 0}, true, {true, false, false}, 0},
        {{0, 0, 1}, true, {false, false, true}, 2},
        {{0.5f, 0, -2}, false, {true, false, true}, -1},
        {{0.5f, 0, -2}, true, {true, false, true}, 3},
        {{0, 0, 0}, true, {false, false, false}, -1},
    };
    for (const Case& c : cases)
    {
        PhysicsBody* thrown = ThrownBox();
        const JVec3 start = Position(thrown);
        // Added after the throw has set the velocity but before any step. With y locked, the
        // downward speed of 1 must thus be gone before it moves the body.
        PhysicsBodyAddAxisLock(world, thrown, c.axis, c.lockRotation);
        Steps(90);

        const JVec3 end = Position(thrown);
        const JQuat rotation = Rotation(thrown);
        for (int axis = 0; axis < 3; ++axis)
        {
            if (c.held[axis])
            {
                // Exact equality on purpose: a tolerance would hide a slow drift over the 90
                // steps.
                EXPECT_EQ(Component(end, axis), Component(start, axis)) << "axis " << axis;
            }
            else
            {
                EXPECT_NE(Component(end, axis), Component(start, axis)) << "axis " << axis << " is free";
            }
            // With 3 no axis is exempt, so all three parts must be zero; with -1 the check is
            // skipped.
            if (c.onlyTurnAxis >= 0 && axis != c.onlyTurnAxis)
            {
                EXPECT_EQ(Component(rotation, axis), 0.0f) << "rotation about axis " << axis;
            }
        }
        // Both boxes leave the world so that the next case starts from a free spot. Their
        // references stay in the list until TearDown.
        DestroyPhysicalWorldBody(world, thrown);
        DestroyPhysicalWorldBody(world, bodies[bodies.size() - 1]);
    }
}

TEST_F(AxisLockApi, LockLivesWithTheBodyAfterTheHostLetsGo)
{
    // Created directly and not through Moving, since the test releases the reference itself and
    // TearDown would release it a second time.
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, box, JVec3{0, 3, 0}, Identity, true);
    PhysicsBodyAddAxisLock(world, body, JVecF3{0, 1, 0}, false);
    // A second lock on the same body, so that the world has more than one to end.
    PhysicsBodyAddAxisLock(world, body, JVecF3{1, 0, 0}, true);
    ReleasePhysicsBodyReference(body);
    Steps(20);

    // The world ends the body and its locks (and says that bodies were left in it).
    DestroyPhysicalWorld(world);
    // One message covers all bodies left behind, here the box and the floor.
    EXPECT_EQ(log.CountAtLevel(3), 1);
    log.Clear();
    // TearDown destroys whatever world is set, so the destroyed one has to be replaced.
    world = CreatePhysicalWorld();
}

TEST_F(AxisLockApi, DetachingEndsTheLockAndALockMadeWhileDetachedWaits)
{
    PhysicsBody* body = Moving(box, JVec3{0, 3, 0});
    PhysicsBodyAddAxisLock(world, body, JVecF3{0, 1, 0}, false);
    Steps(10);
    EXPECT_EQ(Position(body).y, 3.0);

    PhysicalWorldDetachBody(world, body);
    PhysicalWorldAddBody(world, body, true);
    Steps(10);
    const double fallen = Position(body).y;
    // Ten steps of free fall take roughly 0.15 m, so the body is still far above the floor and
    // nothing but a lock could have held it.
    EXPECT_LT(fallen, 3.0) << "the lock went with the detach";

    PhysicalWorldDetachBody(world, body);
    // The body is outside the world here and was falling when it left. The exact height after ten
    // more steps shows that the lock took effect as soon as the body was added.
    PhysicsBodyAddAxisLock(world, body, JVecF3{0, 1, 0}, false);
    PhysicalWorldAddBody(world, body, true);
    Steps(10);
    EXPECT_EQ(Position(body).y, fallen) << "the lock made while detached came with the adding";

    // The same for a body that has never been in the world, placed 3 m aside so that the two do
    // not touch.
    PhysicsBody* neverAdded = Moving(box, JVec3{3, 3, 0}, false);
    PhysicsBodyAddAxisLock(world, neverAdded, JVecF3{0, 1, 0}, false);
    PhysicalWorldAddBody(world, neverAdded, true);
    Steps(10);
    EXPECT_EQ(Position(neverAdded).y, 3.0);
    DestroyPhysicalWorldBody(world, body);
}
