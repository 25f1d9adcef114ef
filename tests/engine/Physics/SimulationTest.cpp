// Bodies falling, resting, sleeping and touching: the behaviour of a physics step.

#include "PhysicsTestSupport.h"
#include "engine/Body/BodyActivationListener.h"
#include "engine/Physics/ContactListener.h"
#include "engine/Shapes/StaticCompoundShape.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

using namespace JPH;
using namespace PhysicsTest;

namespace {

// Counts wake and sleep calls per body. Both callbacks end in Record, and the mutex keeps the
// counts right if calls arrive from several threads at once.
class CountingActivationListener final : public BodyActivationListener
{
public:
    void OnBodyActivated(const BodyID& inBodyID, uint64 inUserData) override { Record(inBodyID, inUserData, true); }
    void OnBodyDeactivated(const BodyID& inBodyID, uint64 inUserData) override { Record(inBodyID, inUserData, false); }

    int Activations(BodyID inID)
    {
        std::lock_guard lock(mMutex);
        // A body without any call gets a new entry of 0 here, so asking about it is valid and the
        // method cannot be const.
        return mActivated[inID];
    }
    int Deactivations(BodyID inID)
    {
        std::lock_guard lock(mMutex);
        return mDeactivated[inID];
    }
    uint64 LastUserData()
    {
        std::lock_guard lock(mMutex);
        return mLastUserData;
    }

private:
    void Record(BodyID inID, uint64 inUserData, bool inActivated)
    {
        std::lock_guard lock(mMutex);
        // The condition picks one of the two maps itself, not a copy, so the increment lands in
        // the stored counter. A new entry starts at 0.
        ++(inActivated ? mActivated : mDeactivated)[inID];
        mLastUserData = inUserData;
    }

    std::mutex mMutex;
    std::map<BodyID, int> mActivated;
    std::map<BodyID, int> mDeactivated;
    uint64 mLastUserData = 0;
};

// Records every contact call; can reject the pairs that involve one body.
class RecordingContactListener final : public ContactListener
{
public:
    struct Counts
    {
        int mValidated = 0;
        int mAdded = 0;
        int mPersisted = 0;
        int mRemoved = 0;
    };

    // Counts the call before deciding, so rejected pairs show up in mValidated too. The answer
    // covers the whole body pair, not a single contact.
    ValidateResult OnContactValidate(
        const Body& inBody1, const Body& inBody2, RVec3, const CollideShapeResult&) override
    {
        std::lock_guard lock(mMutex);
        ++mCounts[Key(inBody1.GetID(), inBody2.GetID())].mValidated;
        const bool reject = inBody1.GetID() == mRejectBody || inBody2.GetID() == mRejectBody;
        return reject ? ValidateResult::RejectAllContactsForThisBodyPair
                      : ValidateResult::AcceptAllContactsForThisBodyPair;
    }

    void OnContactAdded(const Body& inBody1, const Body& inBody2, const ContactManifold& inManifold,
        ContactSettings& ioSettings) override
    {
        std::lock_guard lock(mMutex);
        ++mCounts[Key(inBody1.GetID(), inBody2.GetID())].mAdded;
        mAddedSubShapes1.insert(inManifold.mSubShapeID1.GetValue());
        // Copied, because the tests look at the manifold after the step, when the reference is no
        // longer theirs to use.
        mLastManifold = inManifold;
        mLastSettings = ioSettings;
        mLastOrder = {inBody1.GetID(), inBody2.GetID()};
    }

    // Replaces mLastManifold but leaves mLastSettings alone, which therefore stays as the last
    // added contact had it.
    void OnContactPersisted(
        const Body& inBody1, const Body& inBody2, const ContactManifold& inManifold, ContactSettings&) override
    {
        std::lock_guard lock(mMutex);
        ++mCounts[Key(inBody1.GetID(), inBody2.GetID())].mPersisted;
        mLastManifold = inManifold;
    }

    // Gets ids only, so it also works for a body that has been taken out in the meantime.
    void OnContactRemoved(const SubShapeIDPair& inPair) override
    {
        std::lock_guard lock(mMutex);
        ++mCounts[Key(inPair.GetBody1ID(), inPair.GetBody2ID())].mRemoved;
        mRemovedSubShapes1.insert(inPair.GetSubShapeID1().GetValue());
    }

    // Counts of a pair, in the order the listener was given the bodies.
    Counts Of(BodyID inBody1, BodyID inBody2)
    {
        std::lock_guard lock(mMutex);
        // Returns a copy, so a count taken before a step can be compared with one taken after it.
        // A pair without calls gives zeros.
        return mCounts[Key(inBody1, inBody2)];
    }

    bool AnyWith(BodyID inBody)
    {
        std::lock_guard lock(mMutex);
        for (const auto& [key, counts] : mCounts)
            if (key.first == inBody || key.second == inBody)
                return true;
        return false;
    }

    // The tests set this between steps, never during one. A default BodyID matches none of their
    // bodies, so nothing is rejected.
    BodyID mRejectBody;
    ContactManifold mLastManifold;
    ContactSettings mLastSettings;
    std::pair<BodyID, BodyID> mLastOrder;
    std::set<uint32> mAddedSubShapes1;
    std::set<uint32> mRemovedSubShapes1;

private:
    // Keeps the order: (box, floor) and (floor, box) are different entries. Tests can thus check
    // which body came first, and have to add up both entries where either order is possible.
    static std::pair<BodyID, BodyID> Key(BodyID inA, BodyID inB) { return {inA, inB}; }

    std::mutex mMutex;
    std::map<std::pair<BodyID, BodyID>, Counts> mCounts;
};

RVec3 PositionOf(World& inWorld, BodyID inID) { return inWorld.Bodies().GetPosition(inID); }

} // namespace

// Repeats the step's arithmetic by hand and compares after 120 steps, by which time a different
// order of the operations would have added up.
TEST(PhysicsSimulation, FreeFallFollowsGravityThenDamping)
{
    World world;
    const Vec3 gravity(0.0f, -9.81f, 0.0f);
    world.mSystem.SetGravity(gravity);
    BodyCreationSettings settings(
        new SphereShape(0.5f), RVec3(0.0, 100.0, 0.0), Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving);
    settings.mLinearDamping = 0.3f;
    // Gravity does not act along x, so that component shows the damping alone.
    settings.mLinearVelocity = Vec3(1.0f, 2.0f, 0.0f);
    const BodyID id = world.Add(settings);

    Vec3 velocity = settings.mLinearVelocity;
    RVec3 position = settings.mPosition;
    for (int step = 0; step < 120; ++step)
    {
        world.Step();
        // Gravity comes first, then damping, and the position moves with the new velocity. With a
        // step of 1/60 s the first one gives y = (2 - 0.1635) * (1 - 0.005), about 1.827.
        velocity = (velocity + gravity * cStep) * (1.0f - settings.mLinearDamping * cStep);
        position += RVec3(velocity) * double(cStep);
    }
    const RVec3 actual = PositionOf(world, id);
    EXPECT_NEAR(actual.GetX(), position.GetX(), 1e-3);
    EXPECT_NEAR(actual.GetY(), position.GetY(), 1e-3);
    EXPECT_NEAR(world.Bodies().GetLinearVelocity(id).GetY(), velocity.GetY(), 1e-3);
    EXPECT_NEAR(world.Bodies().GetLinearVelocity(id).GetX(), velocity.GetX(), 1e-3);
}

TEST(PhysicsSimulation, GravityFactorScalesGravity)
{
    World world;
    BodyCreationSettings settings(
        new SphereShape(0.5f), RVec3(0.0, 10.0, 0.0), Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving);
    // Without damping the speed grows by the same amount each step, so the expected value is a
    // plain product.
    settings.mLinearDamping = 0.0f;
    settings.mGravityFactor = 0.0f;
    const BodyID floating = world.Add(settings);
    // The same settings object is changed and used again for the second body, placed 5 m to the
    // side so that the two spheres cannot touch.
    settings.mGravityFactor = 2.0f;
    settings.mPosition = RVec3(5.0, 10.0, 0.0);
    const BodyID heavy = world.Add(settings);
    world.Step(30);
    EXPECT_DOUBLE_EQ(PositionOf(world, floating).GetY(), 10.0);
    // 30 steps are half a second, so twice the gravity gives about -9.81 m/s.
    EXPECT_NEAR(world.Bodies().GetLinearVelocity(heavy).GetY(), 2.0f * -9.81f * 30 * cStep, 1e-3);
}

// Follows one body through its whole cycle: added awake, fallen, asleep, woken by hand and
// removed. The listener's counts are checked at each change.
TEST(PhysicsSimulation, BoxComesToRestOnFloorAndFallsAsleep)
{
    World world;
    CountingActivationListener activations;
    world.mSystem.SetBodyActivationListener(&activations);
    const BodyID floor = world.AddFloor();
    const BodyID box = world.AddBox(RVec3(0.0, 1.0, 0.0));
    EXPECT_EQ(activations.Activations(box), 1) << "adding with activation wakes the body";
    EXPECT_EQ(activations.Activations(floor), 0);

    int stepsUntilAsleep = 0;
    // The cap of 300 ends the loop if the box never falls asleep; the checks below then fail
    // instead of the test hanging.
    while (world.Bodies().IsActive(box) && stepsUntilAsleep < 300)
    {
        world.Step();
        ++stepsUntilAsleep;
    }
    EXPECT_LE(stepsUntilAsleep, 120) << "asleep within 2 s";
    EXPECT_FALSE(world.Bodies().IsActive(box));
    EXPECT_EQ(activations.Deactivations(box), 1);
    EXPECT_EQ(activations.Activations(box), 1);
    EXPECT_EQ(activations.Activations(floor) + activations.Deactivations(floor), 0) << "static bodies never wake";

    // Resting on the floor's top (y = 0) within the convex radius.
    EXPECT_NEAR(PositionOf(world, box).GetY(), 0.5, BoxShape::cDefaultConvexRadius);
    EXPECT_TRUE(world.Bodies().GetLinearVelocity(box).IsNearZero());
    EXPECT_EQ(world.mSystem.GetNumActiveBodies(), 0u);

    // Waking it from the host reports again; removing it while awake reports the end.
    world.Bodies().ActivateBody(box);
    // No step has run since ActivateBody, so the report has to come from the call itself. The same
    // holds for RemoveBody below.
    EXPECT_EQ(activations.Activations(box), 2);
    world.Bodies().RemoveBody(box);
    EXPECT_EQ(activations.Deactivations(box), 2);
}

TEST(PhysicsSimulation, BodyTakenOutForItsHugeBoundsReportsItsDeactivation)
{
    World world;
    CountingActivationListener activations;
    world.mSystem.SetBodyActivationListener(&activations);
    // With a half extent of 1e6 the bounds are 2e6 wide. Their squared diagonal, 3 * (2e6)^2 =
    // 1.2e13, is past the 1e12 at which Bullet disables a moving body.
    const BodyID huge = world.AddBox(RVec3(0.0, 0.0, 0.0), 1.0e6f);
    // Ten times the huge box's half extent away, so the two never meet. This box stays awake,
    // which shows that only the oversized body is stopped.
    const BodyID box = world.AddBox(RVec3(0.0, 1.0e7, 0.0));
    world.Step();
    EXPECT_FALSE(world.Bodies().IsActive(huge)) << "bounds this large stop the body";
    EXPECT_EQ(activations.Deactivations(huge), 1);
    EXPECT_TRUE(world.Bodies().IsActive(box));
    EXPECT_EQ(activations.Deactivations(box), 0);
}

TEST(PhysicsSimulation, StaticBodyNeverMoves)
{
    World world;
    const RVec3 start(1.25, 2.5, -3.75);
    const Quat rotation = Quat::sRotation(Vec3::sAxisZ(), 0.3f);
    // Asks for activation on purpose: a static body must stay inactive all the same, as checked
    // below.
    const BodyID platform = world.Add(BodyCreationSettings(new BoxShape(Vec3(2.0f, 0.25f, 2.0f)), start, rotation,
                                          EMotionType::Static, Layers::Static),
        EActivation::Activate);
    const BodyID box = world.AddBox(start + RVec3(0.0, 1.5, 0.0));
    // An impulse on a static body must change neither its velocity nor its position.
    world.Bodies().AddImpulse(platform, Vec3(100.0f, 100.0f, 0.0f));
    world.Step(90);
    // Compared exactly, since the position must not be touched at all.
    EXPECT_EQ(PositionOf(world, platform), start);
    EXPECT_TRUE(world.Bodies().GetRotation(platform).IsClose(rotation));
    EXPECT_EQ(world.Bodies().GetLinearVelocity(platform), Vec3::sZero());
    EXPECT_FALSE(world.Bodies().IsActive(platform));
    // The platform is tilted by 0.3 rad, and tan(0.3) = 0.31 is more than a friction of 0.2, so
    // the box may slide. Only its height above the platform's centre is checked.
    EXPECT_GT(PositionOf(world, box).GetY(), start.GetY()) << "the box lies on the platform";
}

TEST(PhysicsSimulation, SensorDetectsBodiesWithoutStoppingThem)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    // Spans y from 4.5 to 5.5. The box starts with its bottom at 6.5, so it falls 1 m before it
    // enters and has left once its centre is below 4.
    BodyCreationSettings sensorSettings(new BoxShape(Vec3(2.0f, 0.5f, 2.0f)), RVec3(0.0, 5.0, 0.0), Quat::sIdentity(),
        EMotionType::Static, Layers::Moving);
    sensorSettings.mIsSensor = true;
    const BodyID sensor = world.Add(sensorSettings);
    const BodyID box = world.AddBox(RVec3(0.0, 7.0, 0.0));

    world.Step(90);
    // The dynamic body comes first in the pair, so the box is named before the sensor.
    const RecordingContactListener::Counts counts = contacts.Of(box, sensor);
    EXPECT_EQ(counts.mAdded, 1);
    EXPECT_GT(counts.mPersisted, 0);
    EXPECT_EQ(counts.mRemoved, 1) << "the box left the sensor";
    // A second and a half of free fall is about 11 m; a box held up by the sensor would be at 6.
    EXPECT_LT(PositionOf(world, box).GetY(), 3.0) << "the box fell through";
    EXPECT_TRUE(contacts.mLastSettings.mIsSensor);
}

TEST(PhysicsSimulation, SensorDetectsStaticBodiesOnlyWhenAsked)
{
    for (const bool detectsStatic : {false, true})
    {
        World world;
        RecordingContactListener contacts;
        world.mSystem.SetContactListener(&contacts);
        const BodyID floor = world.AddFloor();
        // Reaches from y = -0.5 to 1.5, so it overlaps the floor, whose top is at 0, from the
        // first step.
        BodyCreationSettings sensorSettings(new BoxShape(Vec3(1.0f, 1.0f, 1.0f)), RVec3(0.0, 0.5, 0.0),
            Quat::sIdentity(), EMotionType::Static, Layers::Moving);
        sensorSettings.mIsSensor = true;
        // Made but not yet added, so the flag below is already set when the sensor first meets the
        // floor.
        const BodyID sensor = world.Bodies().CreateBody(sensorSettings)->GetID();
        {
            // The inner block releases the lock before the body interface is used again.
            BodyLockWrite lock(world.mSystem.GetBodyLockInterfaceNoLock(), sensor);
            lock.GetBody().SetSensorDetectsStatic(detectsStatic);
        }
        world.Bodies().AddBody(sensor, EActivation::Activate);
        world.Step(3);
        // Two static bodies: the lower id comes first.
        EXPECT_EQ(contacts.Of(floor, sensor).mAdded, detectsStatic ? 1 : 0) << "detectsStatic " << detectsStatic;
    }
}

TEST(PhysicsSimulation, LayerTablesDecideWhichBodiesMeet)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    world.AddFloor();
    const BodyID lower = world.AddBox(RVec3(0.0, 0.5, 0.0));
    // A body that meets static bodies only falls through the moving box onto the floor.
    const BodyID ghost = world.AddBox(RVec3(0.0, 2.0, 0.0), 0.5f, Layers::StaticOnly);
    // Two seconds are enough for the ghost to land. Both boxes then rest at y = 0.5 in the same
    // place, which is possible only if they ignore each other.
    world.Step(120);
    EXPECT_NEAR(PositionOf(world, ghost).GetY(), 0.5, 0.05);
    EXPECT_NEAR(PositionOf(world, lower).GetY(), 0.5, 0.05);
    // Both bodies are dynamic, so either may come first and both orders are added up.
    EXPECT_EQ(contacts.Of(lower, ghost).mAdded + contacts.Of(ghost, lower).mAdded, 0);

    // After a change of layer the pair is looked at again: the ghost pushes the box away.
    world.Bodies().SetObjectLayer(ghost, Layers::Moving);
    // After 120 steps the ghost may be asleep; it is woken so that the pair is computed in the
    // next steps.
    world.Bodies().ActivateBody(ghost);
    world.Step(2);
    EXPECT_GT(contacts.Of(lower, ghost).mAdded + contacts.Of(ghost, lower).mAdded, 0);
}

TEST(PhysicsSimulation, ContactEventsFollowTheSubShapePairThroughItsLife)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    const BodyID floor = world.AddFloor();
    // Starts 0.1 above the floor and falls for about 0.14 s, or 9 steps. That leaves around 11 of
    // the 20 steps for the contact, hence more than 5 persisted calls.
    const BodyID box = world.AddBox(RVec3(0.0, 0.6, 0.0));
    world.Step(20);
    RecordingContactListener::Counts counts = contacts.Of(box, floor);
    EXPECT_EQ(counts.mAdded, 1) << "dynamic body first";
    EXPECT_GE(counts.mValidated, 1);
    EXPECT_GT(counts.mPersisted, 5);
    EXPECT_EQ(counts.mRemoved, 0);
    EXPECT_EQ(contacts.Of(floor, box).mAdded, 0);
    EXPECT_NEAR(contacts.mLastManifold.mWorldSpaceNormal.GetY(), -1.0f, 1e-3f) << "from body 1 towards body 2";
    // A box lying flat needs at least three points to rest without tipping.
    EXPECT_GE(contacts.mLastManifold.mRelativeContactPointsOn1.size(), 3u);
    EXPECT_LT(std::fabs(contacts.mLastManifold.mPenetrationDepth), 0.05f);
    // Both bodies have the default friction, and the geometric mean of 0.2 and 0.2 is 0.2.
    EXPECT_NEAR(contacts.mLastSettings.mCombinedFriction, 0.2f, 1e-6f);
    // A plain box has no children, so there is no sub shape to name.
    EXPECT_TRUE(contacts.mLastManifold.mSubShapeID1.IsEmpty());

    // While the box sleeps its contact stays without calls; taking the floor away ends it.
    world.Step(120);
    ASSERT_FALSE(world.Bodies().IsActive(box));
    // Taken once the box is asleep; ten more steps must not add to it.
    const int persisted = contacts.Of(box, floor).mPersisted;
    world.Step(10);
    EXPECT_EQ(contacts.Of(box, floor).mPersisted, persisted);
    EXPECT_EQ(contacts.Of(box, floor).mRemoved, 0);
    world.Bodies().RemoveBody(floor);
    // The box is woken by hand here. The next test covers the end of a contact whose body stays
    // asleep.
    world.Bodies().ActivateBody(box);
    world.Step();
    EXPECT_EQ(contacts.Of(box, floor).mRemoved, 1);
}

// Each case breaks up a sleeping pair in another way without waking the box. The removal must
// still be reported, in the next step and once only.
TEST(PhysicsSimulation, ContactOfSleepingBodiesEndsWhenTheirPairGoes)
{
    struct Case
    {
        const char* mName;
        void (*mChange)(World& ioWorld, BodyID inBox, BodyID inFloor);
    };
    const Case cases[] = {
        {"box moved away asleep",
            [](World& ioWorld, BodyID inBox, BodyID) {
                // DontActivate matters: a box that woke would find the end of its contact in the
                // normal course of a step, which is not the case tested here.
                ioWorld.Bodies().SetPosition(inBox, RVec3(20.0, 5.0, 0.0), EActivation::DontActivate);
            }},
        {"floor taken out", [](World& ioWorld, BodyID, BodyID inFloor) { ioWorld.Bodies().RemoveBody(inFloor); }},
        {"box taken out", [](World& ioWorld, BodyID inBox, BodyID) { ioWorld.Bodies().RemoveBody(inBox); }},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        World world;
        RecordingContactListener contacts;
        world.mSystem.SetContactListener(&contacts);
        const BodyID floor = world.AddFloor();
        const BodyID box = world.AddBox(RVec3(0.0, 0.5, 0.0));
        world.Step(90);
        ASSERT_FALSE(world.Bodies().IsActive(box));
        // Extra steps with both bodies at rest, to show that sleeping alone does not end a
        // contact.
        world.Step(5);
        ASSERT_EQ(contacts.Of(box, floor).mRemoved, 0) << "kept while both rest";

        testCase.mChange(world, box, floor);
        world.Step();
        EXPECT_FALSE(world.Bodies().IsActive(box));
        EXPECT_EQ(contacts.Of(box, floor).mRemoved, 1);
        // A pair that is already gone must not be reported again by later steps.
        world.Step(5);
        EXPECT_EQ(contacts.Of(box, floor).mRemoved, 1) << "reported once";
    }
}

TEST(PhysicsSimulation, RejectedPairHasNoContactsAndNoResponse)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    const BodyID floor = world.AddFloor();
    const BodyID box = world.AddBox(RVec3(0.0, 0.6, 0.0));
    // Set before the first step, so no contact with the floor is ever accepted.
    contacts.mRejectBody = floor;
    world.Step(60);
    const RecordingContactListener::Counts counts = contacts.Of(box, floor);
    EXPECT_GT(counts.mValidated, 0);
    EXPECT_EQ(counts.mAdded + counts.mPersisted, 0);
    // One second of free fall from 0.6 ends near -4.3; with any support the box would be at about
    // 0.5.
    EXPECT_LT(PositionOf(world, box).GetY(), -2.0) << "the box fell through the floor";
}

namespace {

// A box that floats at rest on the floor, awake: its pair keeps its contact points from step to step.
BodyID AddRestingBox(World& ioWorld)
{
    BodyCreationSettings settings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(0.0, 0.5, 0.0), Quat::sIdentity(),
        EMotionType::Dynamic, Layers::Moving);
    // Without gravity nothing presses the box down, so its bottom stays at y = 0.5 - 0.5 = 0, just
    // touching the floor's top.
    settings.mGravityFactor = 0.0f;
    // A sleeping box would get no more contact calls, and the tests count one call for each step.
    settings.mAllowSleeping = false;
    return ioWorld.Add(settings);
}

} // namespace

// The pair does not move, so this is where kept contact points could hide a change of the
// listener's answer. The exact counts show that the listener is asked in every step, whether it
// rejects or accepts.
TEST(PhysicsSimulation, RestingPairIsValidatedEveryStepAndTouchesOnceAccepted)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    const BodyID floor = world.AddFloor();
    const BodyID box = AddRestingBox(world);
    contacts.mRejectBody = floor;
    world.Step(5);
    ASSERT_EQ(contacts.Of(box, floor).mValidated, 5) << "rejected contacts are computed again";
    ASSERT_EQ(contacts.Of(box, floor).mAdded, 0);

    // From here on no body is rejected. The next step has to report the contact as added although
    // the bodies have not moved.
    contacts.mRejectBody = BodyID();
    world.Step(10);
    const RecordingContactListener::Counts counts = contacts.Of(box, floor);
    // 5 rejected steps and 10 accepted ones make 15. The accepted ones split into 1 added and 9
    // persisted.
    EXPECT_EQ(counts.mValidated, 15);
    EXPECT_EQ(counts.mAdded, 1);
    EXPECT_EQ(counts.mPersisted, 9);
    EXPECT_EQ(counts.mRemoved, 0);
    EXPECT_GE(contacts.mLastManifold.mRelativeContactPointsOn1.size(), 3u);
    EXPECT_NEAR(PositionOf(world, box).GetY(), 0.5, 1e-3);
}

TEST(PhysicsSimulation, ContactPersistsWhenTheBodysPairsAreFoundAgain)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    const BodyID floor = world.AddFloor();
    const BodyID box = AddRestingBox(world);
    world.Step(5);
    ASSERT_EQ(contacts.Of(box, floor).mAdded, 1);

    // A layer that still meets the floor: the pair and its manifold are made anew.
    world.Bodies().SetObjectLayer(box, Layers::StaticOnly);
    world.Step(5);
    const RecordingContactListener::Counts counts = contacts.Of(box, floor);
    EXPECT_EQ(counts.mAdded, 1);
    // Ten steps in all: one added call, then 4 persisted calls before the change of layer and 5
    // after it. A contact that was lost and found again would show up as a second added and a
    // removed call.
    EXPECT_EQ(counts.mPersisted, 9);
    EXPECT_EQ(counts.mRemoved, 0);
}

TEST(PhysicsSimulation, BodyThatIgnoresASleepingBodyPassesThroughWithoutWakingIt)
{
    World world;
    CountingActivationListener activations;
    RecordingContactListener contacts;
    world.mSystem.SetBodyActivationListener(&activations);
    world.mSystem.SetContactListener(&contacts);
    world.AddFloor();
    const BodyID sleeper = world.AddBox(RVec3(0.0, 0.5, 0.0));
    world.Step(90);
    ASSERT_FALSE(world.Bodies().IsActive(sleeper));

    // Its bounds overlap the sleeper's for many steps, but the pair never touches.
    const BodyID ghost = world.AddBox(RVec3(0.1, 3.0, 0.0));
    // Rejects every pair of the ghost, the one with the floor included, so it falls through both.
    contacts.mRejectBody = ghost;
    for (int step = 0; step < 60; ++step)
    {
        world.Step();
        // Checked inside the loop, so a failure names the step in which the sleeper woke.
        ASSERT_FALSE(world.Bodies().IsActive(sleeper)) << "woken at step " << step;
    }
    EXPECT_GT(contacts.Of(sleeper, ghost).mValidated + contacts.Of(ghost, sleeper).mValidated, 0);
    // One second of fall from y = 3 ends near -1.9.
    EXPECT_LT(PositionOf(world, ghost).GetY(), -1.0) << "the ghost fell through the sleeper and the floor";
    EXPECT_EQ(activations.Activations(sleeper), 1) << "only when it was added";
}

TEST(PhysicsSimulation, StackedBoxesFallAsleepAndWakeTogether)
{
    World world;
    world.AddFloor();
    const BodyID bottom = world.AddBox(RVec3(0.0, 0.5, 0.0));
    const BodyID top = world.AddBox(RVec3(0.0, 1.5, 0.0));
    int steps = 0;
    while (world.Bodies().IsActive(bottom) && steps < 300)
    {
        world.Step();
        ++steps;
        // Checked after every step: the two must fall asleep in the same one, not merely both in
        // the end.
        EXPECT_EQ(world.Bodies().IsActive(top), world.Bodies().IsActive(bottom)) << "at step " << steps;
    }
    ASSERT_FALSE(world.Bodies().IsActive(bottom));
    ASSERT_FALSE(world.Bodies().IsActive(top));

    // Only the lower box is woken. The upper one has to follow within a single step through their
    // contact.
    world.Bodies().ActivateBody(bottom);
    world.Step();
    EXPECT_TRUE(world.Bodies().IsActive(top)) << "the box resting on it wakes with it";
    EXPECT_TRUE(world.Bodies().IsActive(bottom));
}

TEST(PhysicsSimulation, ImpulseOnSleepingBodyIsKeptWithoutWakingIt)
{
    World world;
    world.AddFloor();
    const BodyID box = world.AddBox(RVec3(0.0, 0.5, 0.0));
    world.Step(90);
    ASSERT_FALSE(world.Bodies().IsActive(box));
    const RVec3 restingAt = PositionOf(world, box);

    float mass = 0.0f;
    {
        BodyLockWrite lock(world.mSystem.GetBodyLockInterface(), box);
        ASSERT_TRUE(lock.Succeeded());
        // Scaling the impulse by the mass gives a change of velocity of exactly 2 m/s, whatever
        // the box weighs.
        mass = 1.0f / lock.GetBody().GetMotionProperties()->GetInverseMass();
        // Applied to the body itself under the lock, not through the body interface. The velocity
        // changes, but the body is not woken.
        lock.GetBody().AddImpulse(Vec3(2.0f * mass, 0.0f, 0.0f));
    }
    world.Step(10);
    EXPECT_FALSE(world.Bodies().IsActive(box));
    EXPECT_NEAR(world.Bodies().GetLinearVelocity(box).GetX(), 2.0f, 1e-5f) << "kept while asleep";
    // Compared exactly: a sleeping body's velocity must not move it, not even a little.
    EXPECT_EQ(PositionOf(world, box), restingAt);

    world.Bodies().ActivateBody(box);
    world.Step(10);
    // At 2 m/s for 10 steps, slowed by friction, the box gets about 0.3 m far, well past the 0.1
    // asked for.
    EXPECT_GT(PositionOf(world, box).GetX(), restingAt.GetX() + 0.1) << "moves once woken";
}

TEST(PhysicsSimulation, BodyNotAllowedToSleepStaysAwake)
{
    World world;
    world.AddFloor();
    BodyCreationSettings settings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(0.0, 0.5, 0.0), Quat::sIdentity(),
        EMotionType::Dynamic, Layers::Moving);
    settings.mAllowSleeping = false;
    const BodyID box = world.Add(settings);
    // Another box in this file has to be asleep within 120 steps, so being awake after as many is
    // due to the setting.
    world.Step(120);
    EXPECT_TRUE(world.Bodies().IsActive(box));
}

TEST(PhysicsSimulation, LockedDegreesOfFreedomStayAtRest)
{
    World world;
    BodyCreationSettings settings(new BoxShape(Vec3(0.5f, 0.2f, 0.3f)), RVec3(0.0, 10.0, 0.0), Quat::sIdentity(),
        EMotionType::Dynamic, Layers::Moving);
    // Leaves sliding in the horizontal plane and turning about the vertical axis. Every other
    // motion is locked.
    settings.mAllowedDOFs = EAllowedDOFs::TranslationX | EAllowedDOFs::TranslationZ | EAllowedDOFs::RotationY;
    // The x and z parts lie on locked axes and must be gone afterwards; the y part must last.
    settings.mAngularVelocity = Vec3(3.0f, 1.0f, 2.0f);
    const BodyID id = world.Add(settings);
    // The large y part must have no effect, while the x part has to move the body.
    world.Bodies().AddImpulse(id, Vec3(5.0f, 50.0f, 0.0f));
    world.Step(60);
    EXPECT_DOUBLE_EQ(PositionOf(world, id).GetY(), 10.0) << "no gravity along a locked axis";
    EXPECT_GT(PositionOf(world, id).GetX(), 0.0);
    const Vec3 angular = world.Bodies().GetAngularVelocity(id);
    EXPECT_EQ(angular.GetX(), 0.0f);
    EXPECT_EQ(angular.GetZ(), 0.0f);
    // The spin started at 1, so damping may take some of it but not half.
    EXPECT_GT(angular.GetY(), 0.5f);
}

TEST(PhysicsSimulation, CompoundReportsOneContactPerTouchingChild)
{
    World world;
    RecordingContactListener contacts;
    world.mSystem.SetContactListener(&contacts);
    const BodyID floor = world.AddFloor();
    StaticCompoundShapeSettings compound;
    RefConst<Shape> child = new BoxShape(Vec3::sReplicate(0.4f));
    // The first two children are the low ones, with their bottoms 0.05 above the floor when the
    // body starts at 0.45. The third sits 1 higher and never reaches the floor.
    compound.AddShape(Vec3(-1.0f, 0.0f, 0.0f), Quat::sIdentity(), child);
    compound.AddShape(Vec3(1.0f, 0.0f, 0.0f), Quat::sIdentity(), child);
    compound.AddShape(Vec3(0.0f, 1.0f, 0.0f), Quat::sIdentity(), child);
    const Shape::ShapeResult result = compound.Create();
    ASSERT_TRUE(result.IsValid());
    const BodyID body = world.Add(BodyCreationSettings(
        result.Get(), RVec3(0.0, 0.45, 0.0), Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving));
    world.Step(30);
    EXPECT_EQ(contacts.Of(body, floor).mAdded, 2) << "the two lower children touch";
    const Shape& shape = *result.Get();
    // Compares whole sets, so a contact reported for the upper child would fail as well. Each
    // child counts as a contact of its own.
    EXPECT_EQ(contacts.mAddedSubShapes1,
        (std::set<uint32>{
            shape.GetSubShapeIDOfBulletChild(0).GetValue(), shape.GetSubShapeIDOfBulletChild(1).GetValue()}));
    EXPECT_NEAR(world.Bodies().GetPosition(body).GetY(), 0.4, 0.05);

    // Lifting one side ends that child's contact only.
    world.Bodies().SetPositionAndRotation(
        body, RVec3(0.0, 0.45, 0.0), Quat::sRotation(Vec3::sAxisZ(), 0.3f), EActivation::Activate);
    // The turn lifts the child at x = 1 by sin(0.3) = 0.3, so its lowest corner is about 0.25
    // above the floor, while the other child is pushed into it. One step is enough to end the
    // first contact, and the body has no time to fall back.
    world.Step();
    EXPECT_EQ(contacts.Of(body, floor).mRemoved, 1);
    EXPECT_EQ(contacts.mRemovedSubShapes1.size(), 1u);
}

TEST(PhysicsSimulation, FrictionCombinesAsGeometricMeanAndRestitutionAsMaximum)
{
    struct Case
    {
        float mFriction1, mFriction2, mRestitution1, mRestitution2;
    };
    // The second case gives sqrt(0.1 * 0.4) = 0.2 and a restitution of 0.8. The third has no
    // friction on one side, so the product and the mean are 0, and its restitution comes from the
    // floor instead of the ball.
    for (const Case& c : {Case{0.2f, 0.2f, 0.0f, 0.0f}, Case{0.1f, 0.4f, 0.8f, 0.0f}, Case{0.9f, 0.0f, 0.0f, 0.5f}})
    {
        World world;
        RecordingContactListener contacts;
        world.mSystem.SetContactListener(&contacts);
        BodyCreationSettings floorSettings(new BoxShape(Vec3(50.0f, 0.5f, 50.0f)), RVec3(0.0, -0.5, 0.0),
            Quat::sIdentity(), EMotionType::Static, Layers::Static);
        floorSettings.mFriction = c.mFriction2;
        floorSettings.mRestitution = c.mRestitution2;
        world.Add(floorSettings, EActivation::DontActivate);
        BodyCreationSettings ballSettings(
            new SphereShape(0.5f), RVec3(0.0, 3.0, 0.0), Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving);
        ballSettings.mFriction = c.mFriction1;
        ballSettings.mRestitution = c.mRestitution1;
        const BodyID ball = world.Add(ballSettings);

        // Falls about 2.5 m: at about 7 m/s it hits the floor.
        float highestAfterBounce = 0.0f;
        // Heights count only from the first touch on. Otherwise the starting height of 3 would be
        // the highest and every ball would seem to bounce.
        bool touched = false;
        for (int step = 0; step < 90; ++step)
        {
            world.Step();
            const float y = float(world.Bodies().GetPosition(ball).GetY());
            touched = touched || y < 0.55f;
            if (touched)
                highestAfterBounce = std::max(highestAfterBounce, y);
        }
        EXPECT_NEAR(contacts.mLastSettings.mCombinedFriction, std::sqrt(c.mFriction1 * c.mFriction2), 1e-6f);
        EXPECT_FLOAT_EQ(contacts.mLastSettings.mCombinedRestitution, std::max(c.mRestitution1, c.mRestitution2));
        // With a restitution of 0.5 the ball keeps a quarter of its energy: 0.25 * 2.5 m is about
        // 0.6 m, so its centre rises to about 1.1. Without any it stays near its resting height of
        // 0.5.
        if (std::max(c.mRestitution1, c.mRestitution2) > 0.0f)
            EXPECT_GT(highestAfterBounce, 1.0f) << "bounces";
        else
            EXPECT_LT(highestAfterBounce, 0.6f) << "does not bounce";
    }
}
