// Body creation and life cycle through the exports: the four creators, adding,
// detaching, destroying, releasing and the user data, with every refusal message.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <string>

using WorldTest::Identity;
using WorldTest::LogCapture;

namespace {
constexpr JVec3 Origin{0.0, 0.0, 0.0};

// Only the world and the shape belong to the fixture. A test ends its own bodies, and TearDown
// does not look at the log, so each test counts the messages it cares about.
class BodyLifeApi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
    }

    void TearDown() override
    {
        ReleaseShape(box);
        DestroyPhysicalWorld(world);
    }

    // Two metres up, clear of the static boxes that some tests place at the origin.
    PhysicsBody* CreateMoving(bool addToWorld)
    {
        return PhysicalWorldCreateMovingBody(world, box, JVec3{0.0, 2.0, 0.0}, Identity, addToWorld);
    }

    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
};
} // namespace

TEST_F(BodyLifeApi, ShapeHandleWithoutShapeIsRefusedByEveryCreator)
{
    // With no points the creator still returns a handle, but one without a shape in it. Checking
    // the handle for null is therefore not enough for the body creators.
    ShapeWrapper* empty = CreateConvexShape(nullptr, 0, 1000.0f, 1.0f, 0.05f);
    ASSERT_NE(empty, nullptr);

    EXPECT_EQ(PhysicalWorldCreateMovingBody(world, empty, Origin, Identity, true), nullptr);
    EXPECT_EQ(PhysicalWorldCreateMovingBodyWithAxisLock(world, empty, Origin, Identity, JVecF3{1, 0, 0}, true, true),
        nullptr);
    // Both moving creators share one message, hence two; the static and sensor creators have texts
    // of their own.
    EXPECT_EQ(log.Count("No shape given to body create"), 2);

    EXPECT_EQ(PhysicalWorldCreateStaticBody(world, empty, Origin, Identity, true), nullptr);
    EXPECT_EQ(log.Count("No shape given to static body create"), 1);

    EXPECT_EQ(PhysicalWorldCreateSensor(world, empty, Origin, Identity, 2, false), nullptr);
    EXPECT_EQ(log.Count("No shape given to sensor create"), 1);

    ReleaseShape(empty);
}

TEST_F(BodyLifeApi, BodyKeepsItsShapeAfterTheHandleIsReleased)
{
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 3, 0}, Identity, true);
    // Released before the first step, so the simulation runs on a shape that only the body still
    // holds.
    ReleaseShape(sphere);

    for (int step = 0; step < 10; ++step)
        ProcessPhysicalWorld(world, 0.02f);
    EXPECT_EQ(log.CountAtLevel(3), 0);

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
}

TEST_F(BodyLifeApi, DetachAndAddBackRoundTrip)
{
    PhysicsBody* body = CreateMoving(true);
    ASSERT_NE(body, nullptr);
    // False means only that the body is not in the detached state. It is also the answer for a
    // destroyed body and for one never added, so it does not prove that a body is in a world.
    EXPECT_FALSE(PhysicsBodyIsDetached(body));

    PhysicalWorldDetachBody(world, body);
    EXPECT_TRUE(PhysicsBodyIsDetached(body));

    PhysicalWorldDetachBody(world, body);
    // The refused second detach is the one error of this test; the later totals of 1 show that
    // adding back, destroying and releasing log none.
    EXPECT_EQ(log.Count("Can't detach physics body not in world or detached already"), 1);

    PhysicalWorldAddBody(world, body, true);
    EXPECT_FALSE(PhysicsBodyIsDetached(body));
    EXPECT_EQ(log.CountAtLevel(3), 1);

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    EXPECT_EQ(log.CountAtLevel(3), 1);
}

TEST_F(BodyLifeApi, DestroyedBodyRefusesEveryLifeCycleCall)
{
    PhysicsBody* body = CreateMoving(true);
    DestroyPhysicalWorldBody(world, body);
    EXPECT_FALSE(PhysicsBodyIsDetached(body));
    EXPECT_EQ(log.CountAtLevel(3), 0);

    DestroyPhysicalWorldBody(world, body);
    EXPECT_EQ(log.Count("Cannot destroy a physics body not in the world"), 1);
    // Refused even though this is the world that created the body: destroying ended the tie
    // between the two, which detaching does not.
    PhysicalWorldAddBody(world, body, true);
    EXPECT_EQ(log.Count("Physics body can only be added back to the world it was created for"), 1);
    PhysicalWorldDetachBody(world, body);
    EXPECT_EQ(log.Count("Can't detach physics body not in world or detached already"), 1);

    ReleasePhysicsBodyReference(body);
    // One error for each of the three refused calls, and none for the release.
    EXPECT_EQ(log.CountAtLevel(3), 3);
}

TEST_F(BodyLifeApi, BodyCreatedWithoutAddingCanBeAddedToItsOwnWorldOnly)
{
    PhysicalWorld* other = CreatePhysicalWorld();
    // This body knows its world but is not in it, so detach and destroy are refused like for a
    // foreign body, while adding still works.
    PhysicsBody* body = CreateMoving(false);
    EXPECT_FALSE(PhysicsBodyIsDetached(body));

    PhysicalWorldDetachBody(world, body);
    EXPECT_EQ(log.Count("Can't detach physics body not in world or detached already"), 1);
    DestroyPhysicalWorldBody(world, body);
    EXPECT_EQ(log.Count("Cannot destroy a physics body not in the world"), 1);
    PhysicalWorldAddBody(other, body, true);
    EXPECT_EQ(log.Count("Physics body can only be added back to the world it was created for"), 1);

    log.Clear();
    PhysicalWorldAddBody(world, body, true);
    EXPECT_FALSE(PhysicsBodyIsDetached(body));
    EXPECT_TRUE(log.Messages().empty());

    // Now that it is in the world, a second add has its own message.
    PhysicalWorldAddBody(world, body, true);
    EXPECT_EQ(log.Count("Physics body is already in some world, not adding it to this world"), 1);

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    DestroyPhysicalWorld(other);
    // Counted since the clear: only the double add. Destroying the empty second world reports
    // nothing.
    EXPECT_EQ(log.CountAtLevel(3), 1);
}

TEST_F(BodyLifeApi, ReleasingABodyThatWasNeverAddedIsSilent)
{
    PhysicsBody* body = CreateMoving(false);
    PhysicsBody* floor = PhysicalWorldCreateStaticBody(world, box, Origin, Identity, false);
    // The capture takes all levels, so anything logged during setup has to go before a test for
    // complete silence.
    log.Clear();
    ReleasePhysicsBodyReference(body);
    ReleasePhysicsBodyReference(floor);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BodyLifeApi, OtherWorldCannotDetachOrDestroyABody)
{
    PhysicalWorld* other = CreatePhysicalWorld();
    PhysicsBody* body = CreateMoving(true);

    PhysicalWorldDetachBody(other, body);
    EXPECT_EQ(log.Count("PhysicalWorldDetachBody refused a body of another world"), 1);
    DestroyPhysicalWorldBody(other, body);
    EXPECT_EQ(log.Count("DestroyPhysicalWorldBody refused a body of another world"), 1);
    // The refused destroy must not have left the body detached. Since a destroyed body also
    // answers false, the steps below are needed to show that it is still there.
    EXPECT_FALSE(PhysicsBodyIsDetached(body));

    // Still in its own world: the other world is destroyed with nothing to report.
    log.Clear();
    DestroyPhysicalWorld(other);
    EXPECT_TRUE(log.Messages().empty());

    // Succeeds silently only if the body is still in this world. Destroying a detached body is
    // allowed too, as long as its own world does it.
    PhysicalWorldDetachBody(world, body);
    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BodyLifeApi, DetachedBodyCannotBeAddedToAnotherWorld)
{
    PhysicalWorld* other = CreatePhysicalWorld();
    PhysicsBody* body = CreateMoving(true);
    PhysicalWorldDetachBody(world, body);

    PhysicalWorldAddBody(other, body, true);
    // A detached body stays tied to the world it left, so another world gets the same refusal as
    // for a body never added.
    EXPECT_EQ(log.Count("Physics body can only be added back to the world it was created for"), 1);
    EXPECT_TRUE(PhysicsBodyIsDetached(body));

    // Has to come before the release: a detached body released without it is reported as still in
    // its world.
    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    DestroyPhysicalWorld(other);
}

TEST_F(BodyLifeApi, NullBodiesAndWorldsAreIgnored)
{
    PhysicsBody* body = CreateMoving(true);
    log.Clear();

    PhysicalWorldAddBody(world, nullptr, true);
    PhysicalWorldDetachBody(world, nullptr);
    DestroyPhysicalWorldBody(world, nullptr);
    // Here the world is null and the body is real, so the body must come through unchanged.
    DestroyPhysicalWorldBody(nullptr, body);
    ReleasePhysicsBodyReference(nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(PhysicsBodyIsDetached(body));

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
}

TEST_F(BodyLifeApi, WorldDestroyedWithBodiesLetsThemGo)
{
    PhysicsBody* first = CreateMoving(true);
    PhysicsBody* second = PhysicalWorldCreateStaticBody(world, box, Origin, Identity, true);
    PhysicsBody* kept = CreateMoving(true);
    // Destroyed beforehand, so it is not among the bodies that the world reports: two of the three
    // remain.
    DestroyPhysicalWorldBody(world, kept);

    DestroyPhysicalWorld(world);
    // The bodies outlive their world. The new one stands in for the calls below and gives TearDown
    // something to destroy.
    world = CreatePhysicalWorld();
    EXPECT_EQ(log.Count("PhysicalWorld destroyed while not all bodies were removed, existing bodies: 2"), 1);
    EXPECT_EQ(log.CountAtLevel(3), 1);

    // The companions forgot the world: no call reaches it, and releasing them is silent.
    PhysicalWorldDetachBody(world, first);
    DestroyPhysicalWorldBody(world, second);
    EXPECT_EQ(log.Count("Can't detach physics body not in world or detached already"), 1);
    EXPECT_EQ(log.Count("Cannot destroy a physics body not in the world"), 1);

    // Removes the three expected errors, so that the releases can be checked for full silence.
    log.Clear();
    ReleasePhysicsBodyReference(first);
    ReleasePhysicsBodyReference(second);
    ReleasePhysicsBodyReference(kept);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BodyLifeApi, ReleasingADetachedBodyReportsItsRecordedWorld)
{
    PhysicsBody* body = CreateMoving(true);
    PhysicalWorldDetachBody(world, body);
    // Detaching takes the body out of the simulation but keeps its record of the world, and the
    // release reports that record. Destroying the body first would clear it.
    ReleasePhysicsBodyReference(body);
    EXPECT_EQ(
        log.Count("PhysicsBody deleted while it is still in the world, this is going to cause memory corruption!"), 1);
}

TEST_F(BodyLifeApi, SensorIsAlwaysAdded)
{
    PhysicsBody* sensor = PhysicalWorldCreateSensor(world, box, Origin, Identity, 2, false);
    ASSERT_NE(sensor, nullptr);
    EXPECT_FALSE(PhysicsBodyIsDetached(sensor));

    // The refusal is the proof that the creator already put the sensor in the world.
    PhysicalWorldAddBody(world, sensor, true);
    EXPECT_EQ(log.Count("Physics body is already in some world, not adding it to this world"), 1);

    // Apart from how it gets in, a sensor goes through detach, destroy and release like any other
    // body.
    PhysicalWorldDetachBody(world, sensor);
    EXPECT_TRUE(PhysicsBodyIsDetached(sensor));
    DestroyPhysicalWorldBody(world, sensor);
    ReleasePhysicsBodyReference(sensor);
    EXPECT_EQ(log.CountAtLevel(3), 1);
}

TEST_F(BodyLifeApi, TooLongUserDataLogsBothMessagesInOrder)
{
    PhysicsBody* body = CreateMoving(false);
    // One byte more than the 8 that are accepted below.
    const char data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    log.Clear();
    PhysicsBodySetUserData(body, data, 9);
    const auto messages = log.Messages();
    // An assert, because the lines after it index both entries.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Physics body has too long user data");
    EXPECT_EQ(messages[1].text, "PhysicsBodySetUserData: called with wrong data length, cannot store the data");
    EXPECT_EQ(messages[1].level, 3);

    log.Clear();
    PhysicsBodySetUserData(body, data, 8);
    // A null pointer with a length, and a negative length, are both taken without a message.
    PhysicsBodySetUserData(body, nullptr, 5);
    PhysicsBodySetUserData(body, data, -3);
    EXPECT_TRUE(log.Messages().empty());
    ReleasePhysicsBodyReference(body);
}
