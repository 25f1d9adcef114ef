// A body's states in its world and every transition between them, with the world's
// count, its reference, the change flag and the Jolt body checked at each step; the
// creators' settings; and the companion's own operations.
#include "WorldInternalSupport.h"
#include "engine/Body/Body.h"
#include "engine/Body/MotionProperties.h"
#include "world/BodyActivationListener.h"
#include "world/CollisionLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace WorldTest;
namespace ObjectLayers = Quilex::Physics::ObjectLayers;

namespace {
// The two destroyed states differ only in the detached mark, which destroying a detached body
// leaves set. Both have lost their world and their Jolt body.
enum class State
{
    CreatedNotAdded,
    InWorld,
    Detached,
    DestroyedInWorld,
    DestroyedWhileDetached,
};

enum class Operation
{
    Add,
    Detach,
    Destroy,
};

const char* Name(State state)
{
    // Without a default label, compilers can warn when a new state has no name; the return after
    // the switch serves values outside the enumeration.
    switch (state)
    {
    case State::CreatedNotAdded:
        return "created, not added";
    case State::InWorld:
        return "in the world";
    case State::Detached:
        return "detached";
    case State::DestroyedInWorld:
        return "destroyed in the world";
    case State::DestroyedWhileDetached:
        return "destroyed while detached";
    }
    return "?";
}

const char* Name(Operation operation)
{
    switch (operation)
    {
    case Operation::Add:
        return "add";
    case Operation::Detach:
        return "detach";
    case Operation::Destroy:
        return "destroy";
    }
    return "?";
}

class BodyLifeCycle : public ::testing::Test, public WorldFixture
{
protected:
    // Reaches the state through the world's own operations. Detaching comes before destroying
    // because a destroyed body refuses to be detached. Of the references left, exactly one is the
    // test's.
    BodyPointer BodyIn(State state)
    {
        auto body = world->CreateMovingBody(
            box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), state != State::CreatedNotAdded);
        if (state == State::Detached || state == State::DestroyedWhileDetached)
            world->DetachBody(*body);
        if (state == State::DestroyedInWorld || state == State::DestroyedWhileDetached)
            world->DestroyBody(body);
        return body;
    }

    void Apply(Operation operation, const BodyPointer& body)
    {
        switch (operation)
        {
        case Operation::Add:
            world->AddBody(*body, true);
            break;
        case Operation::Detach:
            world->DetachBody(*body);
            break;
        case Operation::Destroy:
            world->DestroyBody(body);
            break;
        }
    }

    // Everything the world, the companion and Jolt say about a body in this state; the
    // test holds exactly one reference of its own.
    void ExpectState(const PhysicsBody& body, State state, const std::string& context)
    {
        SCOPED_TRACE(context + ": expected " + Name(state));
        const bool inWorld = state == State::InWorld;
        const bool destroyed = state == State::DestroyedInWorld || state == State::DestroyedWhileDetached;

        EXPECT_EQ(world->GetBodyCount(), inWorld ? 1 : 0);
        // One reference is the test's, the other the world's, which it holds only while the body
        // is in the simulation.
        EXPECT_EQ(body.GetRefCount(), inWorld ? 2 : 1);
        // A detached body still names its world, which is what lets that world add it back or
        // destroy it. Destroying clears the name.
        EXPECT_EQ(body.containedInWorld, destroyed ? nullptr : world.get());
        EXPECT_EQ(body.detached, state == State::Detached || state == State::DestroyedWhileDetached);
        // A body that was created but not added names its world and is not marked detached, so it
        // must be told apart from both a detached body and one in the world.
        EXPECT_EQ(body.IsWaitingForFirstAdd(), state == State::CreatedNotAdded);
        EXPECT_EQ(body.IsInWorld(), inWorld);

        EXPECT_EQ(Bodies().IsAdded(body.id), inWorld);
        // Scoped to this function, so the lock is gone before the caller applies the next
        // operation to the body.
        JPH::BodyLockRead lock(world->GetPhysicsSystem().GetBodyLockInterface(), body.id);
        EXPECT_EQ(lock.Succeeded(), !destroyed) << "the Jolt body is registered until destroyed";
    }
};

// One row of the table. A null refusal means the operation succeeds without a message; otherwise
// it is the exact text logged, and to equals from, because a refused operation changes nothing.
struct Transition
{
    State from;
    Operation operation;
    State to;
    const char* refusal;
};

const char* const NotInWorldForDetach = "Can't detach physics body not in world or detached already";
const char* const NotInWorldForDestroy = "Cannot destroy a physics body not in the world";

// Five states by three operations give fifteen rows, so a new state or operation needs rows for
// every combination. Destroyed bodies refuse adding with a different message than a body already
// in the world, because they no longer belong to any.
const Transition Transitions[] = {
    {State::CreatedNotAdded, Operation::Add, State::InWorld, nullptr},
    {State::CreatedNotAdded, Operation::Detach, State::CreatedNotAdded, NotInWorldForDetach},
    {State::CreatedNotAdded, Operation::Destroy, State::CreatedNotAdded, NotInWorldForDestroy},
    {State::InWorld, Operation::Add, State::InWorld,
        "Physics body is already in some world, not adding it to this world"},
    {State::InWorld, Operation::Detach, State::Detached, nullptr},
    {State::InWorld, Operation::Destroy, State::DestroyedInWorld, nullptr},
    {State::Detached, Operation::Add, State::InWorld, nullptr},
    {State::Detached, Operation::Detach, State::Detached, NotInWorldForDetach},
    {State::Detached, Operation::Destroy, State::DestroyedWhileDetached, nullptr},
    {State::DestroyedInWorld, Operation::Add, State::DestroyedInWorld,
        "Physics body can only be added back to the world it was created for"},
    {State::DestroyedInWorld, Operation::Detach, State::DestroyedInWorld, NotInWorldForDetach},
    {State::DestroyedInWorld, Operation::Destroy, State::DestroyedInWorld, NotInWorldForDestroy},
    {State::DestroyedWhileDetached, Operation::Add, State::DestroyedWhileDetached,
        "Physics body can only be added back to the world it was created for"},
    {State::DestroyedWhileDetached, Operation::Detach, State::DestroyedWhileDetached, NotInWorldForDetach},
    {State::DestroyedWhileDetached, Operation::Destroy, State::DestroyedWhileDetached, NotInWorldForDestroy},
};
} // namespace

TEST_F(BodyLifeCycle, EveryTransitionOfTheTable)
{
    for (const Transition& transition : Transitions)
    {
        const std::string context = std::string(Name(transition.operation)) + " from " + Name(transition.from);
        // Each row gets a new body, so no row depends on what an earlier one left behind.
        auto body = BodyIn(transition.from);
        ExpectState(*body, transition.from, context + " (before)");

        log.Clear();
        // The step resets the change flag that creating or destroying the body in BodyIn has set.
        // Without it the check after the operation could not tell whose change it sees.
        Steps(1);
        ASSERT_FALSE(world->HaveBodiesChanged());

        Apply(transition.operation, body);
        ExpectState(*body, transition.to, context);

        const auto messages = log.Messages();
        if (transition.refusal != nullptr)
        {
            // An assertion that stops the test, since the next lines read the first message.
            ASSERT_EQ(messages.size(), 1u) << context;
            EXPECT_EQ(messages[0].text, transition.refusal) << context;
            EXPECT_EQ(messages[0].level, 3) << context;
        }
        else
        {
            EXPECT_TRUE(messages.empty()) << context << ": " << (messages.empty() ? "" : messages[0].text);
        }

        // Only destroying a body that was in the simulation is a change for the broad phase.
        const bool expectChange = transition.from == State::InWorld && transition.to == State::DestroyedInWorld;
        EXPECT_EQ(world->HaveBodiesChanged(), expectChange) << context;

        // Later rows expect the world's count to be 0 or 1 for their own body alone, so this one
        // must go. The condition leaves out bodies that DestroyBody would refuse: those never
        // added and those already destroyed.
        if (body->IsInWorld() || (body->detached && body->containedInWorld != nullptr))
            world->DestroyBody(body);
    }
}

TEST_F(BodyLifeCycle, ReferenceCountsFollowTheBody)
{
    auto body = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), true);
    EXPECT_EQ(body->GetRefCount(), 2) << "host and world";
    EXPECT_EQ(world->GetBodyCount(), 1);

    world->DetachBody(*body);
    EXPECT_EQ(body->GetRefCount(), 1);
    EXPECT_EQ(world->GetBodyCount(), 0);

    // The flag decides about activation only; the world takes its reference and counts the body
    // either way.
    world->AddBody(*body, false);
    EXPECT_EQ(body->GetRefCount(), 2);
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_FALSE(Bodies().IsActive(body->id)) << "added back without activation";

    world->DetachBody(*body);
    world->AddBody(*body, true);
    EXPECT_TRUE(Bodies().IsActive(body->id));

    // From here on the raw pointer is valid only through the world's reference.
    auto* raw = body.get();
    body.reset();
    EXPECT_EQ(raw->GetRefCount(), 1) << "the world keeps the body alive";
    Steps(2);
    // Checked before the detach below, which is expected to log.
    EXPECT_EQ(log.CountAtLevel(3), 0);

    // The world's reference was the last one: detaching frees the companion.
    world->DetachBody(*raw);
    EXPECT_EQ(
        log.Count("PhysicsBody deleted while it is still in the world, this is going to cause memory corruption!"), 1);
}

TEST_F(BodyLifeCycle, CreationWithAndWithoutAdding)
{
    auto added = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), true);
    EXPECT_TRUE(Bodies().IsAdded(added->id));
    EXPECT_TRUE(Bodies().IsActive(added->id));
    EXPECT_TRUE(added->active);

    // Resets the flag set by the first creation, so the check below shows that creating a body
    // sets it even when the body is not added.
    Steps(1);
    auto kept = world->CreateMovingBody(box.Shape(), JPH::DVec3(3, 2, 0), JPH::Quat::sIdentity(), false);
    EXPECT_TRUE(world->HaveBodiesChanged());
    EXPECT_FALSE(Bodies().IsAdded(kept->id));
    EXPECT_EQ(kept->GetRefCount(), 1);
    // Bodies in the simulation are counted, not those merely created: the count is still 1 with
    // two bodies made.
    EXPECT_EQ(world->GetBodyCount(), 1);

    auto floor = world->CreateStaticBody(box.Shape(), JPH::DVec3(0, -2, 0), JPH::Quat::sIdentity(), true);
    EXPECT_TRUE(Bodies().IsAdded(floor->id));
    EXPECT_FALSE(Bodies().IsActive(floor->id));
    EXPECT_EQ(Bodies().GetObjectLayer(floor->id), ObjectLayers::Static);
    EXPECT_EQ(Bodies().GetMotionType(floor->id), JPH::EMotionType::Static);
    EXPECT_EQ(world->GetBodyCount(), 2);

    // A body created without adding reaches the simulation once added, from where it was made.
    world->AddBody(*kept, true);
    Steps(30);
    // Starting at a height of 2 and three units to the side of the other bodies, it has nothing
    // below it and must have fallen.
    EXPECT_LT(PositionOf(*kept).GetY(), 2.0);
    EXPECT_EQ(world->GetBodyCount(), 3);

    // Goes through pointers to the handles, so the loop takes no further references to the bodies.
    for (auto* body : {&added, &kept, &floor})
        world->DestroyBody(*body);
    EXPECT_EQ(world->GetBodyCount(), 0);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyLifeCycle, SensorsAreStaticAndAddedOnTheirLayer)
{
    struct Case
    {
        bool detectStaticBodies;
        JPH::ObjectLayer layer;
    };
    // A sensor that should detect static bodies goes on the Moving layer, any other on the Sensor
    // layer.
    for (const Case& next : {Case{true, ObjectLayers::Moving}, Case{false, ObjectLayers::Sensor}})
    {
        auto sensor = world->CreateSensor(box.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(),
            JPH::EMotionType::Dynamic, next.detectStaticBodies);
        EXPECT_TRUE(Bodies().IsAdded(sensor->id));
        // There is no argument for adding: a sensor is in the world at once, so the world already
        // holds its reference.
        EXPECT_EQ(sensor->GetRefCount(), 2);

        JPH::BodyLockRead lock(world->GetPhysicsSystem().GetBodyLockInterface(), sensor->id);
        ASSERT_TRUE(lock.Succeeded());
        const JPH::Body& body = lock.GetBody();
        EXPECT_TRUE(body.IsSensor());
        EXPECT_TRUE(body.IsStatic()) << "the motion type argument is not used";
        EXPECT_EQ(body.GetObjectLayer(), next.layer);
        EXPECT_EQ(body.GetSensorDetectsStatic(), next.detectStaticBodies);
        // Released by hand because the lock would otherwise last to the end of the round, past
        // DestroyBody, which changes the same body.
        lock.ReleaseLock();

        world->DestroyBody(sensor);
    }
}

TEST_F(BodyLifeCycle, LockedAxesRestrictTheDegreesOfFreedom)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The mask holds translation X, Y, Z in bits 0 to 2 and rotation X, Y, Z in bits 3 to 5, with
    // a set bit meaning free. Locking X with rotation clears bit 0 and the rotations about Y and
    // Z, bits 4 and 5: 0x3f without 0x31 is 0x0e.
    struct Case
    {
        JPH::Vec3 lockedAxes;
        bool lockRotation;
        uint8_t allowed;
    };
    // With no axis set, lockRotation has no effect and the mask stays 0x3f. Two locked axes with
    // rotation already stop every rotation: (1, 1, 0) leaves only Z translation, 0x04. Negative
    // and NaN components count as set.
    const Case cases[] = {
        {JPH::Vec3(0, 0, 0), false, 0x3f},
        {JPH::Vec3(0, 0, 0), true, 0x3f},
        {JPH::Vec3(1, 0, 0), false, 0x3e},
        {JPH::Vec3(0, 1, 0), false, 0x3d},
        {JPH::Vec3(0, 0, 1), false, 0x3b},
        {JPH::Vec3(1, 0, 0), true, 0x0e},
        {JPH::Vec3(0, 1, 0), true, 0x15},
        {JPH::Vec3(0, 0, 1), true, 0x23},
        {JPH::Vec3(1, 1, 0), true, 0x04},
        {JPH::Vec3(1, 1, 1), false, 0x38},
        {JPH::Vec3(1, 1, 1), true, 0x00},
        {JPH::Vec3(-3, 0, 0), false, 0x3e},
        {JPH::Vec3(0, nan, 0), false, 0x3d},
    };

    for (const Case& next : cases)
    {
        auto body = world->CreateMovingBodyWithAxisLock(
            box.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), next.lockedAxes, next.lockRotation, true);
        JPH::BodyLockRead lock(world->GetPhysicsSystem().GetBodyLockInterface(), body->id);
        ASSERT_TRUE(lock.Succeeded());
        EXPECT_EQ(static_cast<int>(lock.GetBody().GetMotionProperties()->GetAllowedDOFs()), next.allowed)
            << "axes (" << next.lockedAxes.GetX() << ", " << next.lockedAxes.GetY() << ", " << next.lockedAxes.GetZ()
            << "), lock rotation " << next.lockRotation;
        EXPECT_EQ(lock.GetBody().GetObjectLayer(), ObjectLayers::Moving);
        // As with the sensors, the read lock must end before the body is destroyed.
        lock.ReleaseLock();
        world->DestroyBody(body);
    }
}

TEST_F(BodyLifeCycle, EmptyShapeCreatesNothing)
{
    // Starts from a cleared change flag, so that the check below speaks for the two refused
    // creations.
    Steps(1);
    const JPH::RefConst<JPH::Shape> none;
    EXPECT_EQ(world->CreateMovingBody(none, JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), true), nullptr);
    EXPECT_EQ(world->CreateStaticBody(none, JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), true), nullptr);
    EXPECT_FALSE(world->HaveBodiesChanged());
    EXPECT_EQ(world->GetPhysicsSystem().GetNumBodies(), 0u);
}

TEST_F(BodyLifeCycle, FullBodyTableIsReported)
{
    std::vector<BodyPointer> bodies;
    // Fills the table exactly to its limit. Bodies that are not added take a slot too, which
    // spares the test their simulation.
    for (int index = 0; index < 10240; ++index)
    {
        auto body = world->CreateStaticBody(box.Shape(), JPH::DVec3(index * 2.0, 0, 0), JPH::Quat::sIdentity(), false);
        ASSERT_NE(body, nullptr) << index;
        bodies.push_back(std::move(body));
    }

    Steps(1);
    // A failed creation returns null, logs once and must not raise the change flag, which the step
    // above cleared.
    EXPECT_EQ(world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 5, 0), JPH::Quat::sIdentity(), true), nullptr);
    EXPECT_EQ(log.Count("Ran out of physics bodies"), 1);
    EXPECT_FALSE(world->HaveBodiesChanged());
}

TEST_F(BodyLifeCycle, NewCompanionPublishesItsAddress)
{
    auto body = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), false);
    EXPECT_EQ(Bodies().GetUserData(body->id), reinterpret_cast<uintptr_t>(body.get()));
    // The address is a multiple of 8, so its low three bits are free; the activation listener test
    // below sets them and expects the companion to be found all the same.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(body.get()) & 7u, 0u);
    EXPECT_EQ(body->flags, 0);
    // A new companion starts as active even though this body was not added to the simulation.
    EXPECT_TRUE(body->active);
    EXPECT_EQ(body->lastRecordingStep, -1);
    EXPECT_EQ(body->recordedCollisionCount, 0);
    EXPECT_EQ(body->userDataLength, 0);
    for (uint8_t byte : body->userData)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(body->collisionFilter, nullptr);
    EXPECT_EQ(body->collisionRecordingTarget, nullptr);
    EXPECT_EQ(body->bodyControlState, nullptr);
}

TEST_F(BodyLifeCycle, UserDataKeepsBytesBeyondTheNewLength)
{
    auto body = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), false);
    const char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const char three[3] = {9, 9, 9};

    body->SetUserData(eight, 8);
    EXPECT_EQ(body->userDataLength, 8);
    body->SetUserData(three, 3);
    EXPECT_EQ(body->userDataLength, 3);
    // Three bytes were written over the first eight; the last five stay. Readers must therefore go
    // by userDataLength, not by the content of the buffer.
    const uint8_t expected[8] = {9, 9, 9, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(body->userData, expected, 8), 0);

    // One more than the eight bytes used here: the length becomes 0 and nothing is copied. The
    // source has only eight elements, so the refusal must come before any read.
    body->SetUserData(eight, 9);
    EXPECT_EQ(body->userDataLength, 0);
    EXPECT_EQ(std::memcmp(body->userData, expected, 8), 0);

    body->SetUserData(eight, 4);
    body->SetUserData(nullptr, 5);
    EXPECT_EQ(body->userDataLength, 0);
    // A valid length is set before each refused call, so that the zero afterwards comes from that
    // call and not from the one before.
    body->SetUserData(eight, 4);
    body->SetUserData(eight, 0);
    EXPECT_EQ(body->userDataLength, 0);
    body->SetUserData(eight, 4);
    body->SetUserData(eight, -1);
    EXPECT_EQ(body->userDataLength, 0);
    // The accepted calls with four bytes replaced 9, 9, 9, 4 by 1, 2, 3, 4, and 5 to 8 remain from
    // the very first call.
    EXPECT_EQ(std::memcmp(body->userData, "\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0);
}

TEST_F(BodyLifeCycle, CompanionWorldMarksReportMisuse)
{
    auto body = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), true);
    PhysicalWorld* other = reinterpret_cast<PhysicalWorld*>(0x1000);

    log.Clear();
    body->detached = true;
    // Marking with the same world again is allowed and silent; it is how a detached body loses its
    // detached mark.
    body->MarkUsedInWorld(world.get());
    EXPECT_FALSE(body->detached);
    EXPECT_TRUE(log.Messages().empty());

    // The misuse is reported but still carried out: the body now names the other world.
    body->MarkUsedInWorld(other);
    EXPECT_EQ(log.Count("PhysicsBody marked used when already in use by different world"), 1);
    EXPECT_EQ(body->containedInWorld, other);
    // The right world has to be restored, or DestroyBody below would not find the body to be in
    // its world.
    body->MarkUsedInWorld(world.get());

    world->DestroyBody(body);
    // Destroying the body has already cleared its world, so this second removal is the misuse.
    body->MarkRemovedFromWorld();
    EXPECT_EQ(log.Count("PhysicsBody marked removed from world when it wasn't used in the first place"), 1);
    EXPECT_EQ(body->containedInWorld, nullptr);
}

TEST_F(BodyLifeCycle, BodyControlStateIsCreatedOnce)
{
    auto body = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), false);
    EXPECT_TRUE(body->EnableBodyControlIfNotAlready());
    ASSERT_NE(body->bodyControlState, nullptr);
    EXPECT_EQ(body->bodyControlState->rotationRate, 1.0f);
    EXPECT_EQ(body->bodyControlState->movement, JPH::Vec3::sZero());
    // A value unlike the default of 1, so that a second enabling that rebuilt the state would
    // show.
    body->bodyControlState->rotationRate = 4.0f;

    EXPECT_FALSE(body->EnableBodyControlIfNotAlready());
    EXPECT_EQ(body->bodyControlState->rotationRate, 4.0f);
    // The result tells whether there was a state to free, so a second call returns false and does
    // no harm.
    EXPECT_TRUE(body->DisableBodyControl());
    EXPECT_FALSE(body->DisableBodyControl());
    EXPECT_EQ(body->bodyControlState, nullptr);
}

TEST_F(BodyLifeCycle, ActivationListenerFollowsTheCompanionInTheUserData)
{
    auto body = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), false);
    Quilex::Physics::BodyActivationListener listener;
    const auto address = reinterpret_cast<uintptr_t>(body.get());

    // The listener is called directly, with low bits set as flags would set them. It has to mask
    // them off before using the value as the companion's address.
    listener.OnBodyDeactivated(body->id, address | 0x5);
    EXPECT_FALSE(body->active);
    listener.OnBodyActivated(body->id, address | 0x2);
    EXPECT_TRUE(body->active);

    // User data that names no companion is left alone.
    for (uint64_t userData = 0; userData < 8; ++userData)
    {
        listener.OnBodyActivated(body->id, userData);
        listener.OnBodyDeactivated(body->id, userData);
    }
    // Every round ends with a deactivation, so a listener that reached this body through its id
    // would have left it inactive.
    EXPECT_TRUE(body->active);
}

TEST_F(BodyLifeCycle, SleepingAndWakingReachTheCompanion)
{
    auto floor = world->CreateStaticBody(floorBox.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), true);
    auto crate = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 1.0, 0), JPH::Quat::sIdentity(), true);
    // Long enough for the crate to settle on the floor and fall asleep; the mark can change only
    // through the world's own listener here.
    Steps(120);
    EXPECT_FALSE(crate->active);

    // Jolt reports the activation from within this call, so the mark is set without another step.
    Bodies().ActivateBody(crate->id);
    EXPECT_TRUE(crate->active);

    world->DestroyBody(crate);
    world->DestroyBody(floor);
}
