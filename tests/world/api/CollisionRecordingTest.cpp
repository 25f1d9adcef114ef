// Collision recording through the exports in a stepped world: the records of a resting
// contact, merging over the steps of one process call, the reset at the next call,
// capacity, a compound with both bodies recording, and switching recording off.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace {
// Steps a small world with touching boxes and checks what is written into the caller's array of
// collision records and into the counter that enabling returns. A test places bodies with Box and
// Floor, enables recording on one or two of them, runs Steps and then reads the counter and the
// records directly, with no further call. Each processing call that runs a step starts a new
// recording period, so how steps are grouped into calls decides what is merged. The bodies, shapes
// and world belong to the fixture, which destroys the bodies before the world and releases the
// shapes last.
class CollisionRecordingApi : public ::testing::Test
{
protected:
    CollisionRecordingApi()
    {
        // Half a step waits in the accumulator, so a call with n step lengths runs n steps.
        ProcessPhysicalWorld(world, 0.5f * StepLength);
    }

    ~CollisionRecordingApi() override
    {
        for (auto* body : bodies)
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        DestroyPhysicalWorld(world);
        ReleaseShape(box);
        ReleaseShape(floorShape);
    }

    // Registers a body for the destructor, which both destroys it in the world and releases the
    // reference held by the test. A body created without this would be missed there.
    PhysicsBody* Keep(PhysicsBody* body)
    {
        bodies.push_back(body);
        return body;
    }

    // An awake cube with an edge of 1 m, since the shape's half extent is 0.5.
    PhysicsBody* Box(JVec3 position)
    {
        return Keep(PhysicalWorldCreateMovingBody(world, box, position, Identity, true));
    }

    // A floor whose top is at y = 0.5; a box resting on it has its centre at y = 1.
    PhysicsBody* Floor() { return Keep(PhysicalWorldCreateStaticBody(world, floorShape, {0, 0, 0}, Identity, true)); }

    // Runs exactly count steps in one call. The half step left waiting by the constructor absorbs
    // rounding: three step lengths make 3.5 in total, so three steps run and a half remains for
    // the next call.
    void Steps(int count) { ProcessPhysicalWorld(world, static_cast<float>(count) * StepLength); }

    // Declared before the world, so it is constructed first and destroyed last, and captures
    // messages from the world's creation on.
    LogCapture log;
    PhysicalWorld* world = CreatePhysicalWorld();
    ShapeWrapper* box = CreateBoxShape(0.5f, 1000.0f);
    ShapeWrapper* floorShape = CreateBoxShapeWithDimensions({20.0f, 0.5f, 20.0f}, 1000.0f);
    std::vector<PhysicsBody*> bodies;
    // The world writes straight into this storage, so it must not be resized while recording is
    // on. The elements start out cleared, which lets tests recognise an unwritten slot by its null
    // firstBody.
    std::vector<PhysicsCollision> records = std::vector<PhysicsCollision>(4);
};
} // namespace

TEST_F(CollisionRecordingApi, RestingContactIsRecordedOncePerProcessCall)
{
    PhysicsBody* floor = Floor();
    PhysicsBody* resting = Box({0, 1.0, 0});
    // Three bytes are given, and the check of the record expects the other five to be zero. The
    // floor's data fills all eight bytes, with no room for a terminator.
    PhysicsBodySetUserData(resting, "box", 3);
    PhysicsBodySetUserData(floor, "floor123", 8);

    // Points to a live counter that later steps update, so it is read again below without another
    // call.
    const int32_t* count = PhysicsBodyEnableCollisionRecording(world, resting, records.data(), 4);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*count, 0);

    Steps(1);
    ASSERT_EQ(*count, 1);
    // A reference to the first slot, not a copy: the checks after later calls see whatever has
    // been written there since.
    const PhysicsCollision& record = records[0];
    EXPECT_EQ(record.firstBody, resting);
    EXPECT_EQ(record.secondBody, floor);
    EXPECT_EQ(std::memcmp(record.firstUserData, "box\0\0\0\0\0", 8), 0);
    EXPECT_EQ(std::memcmp(record.secondUserData, "floor123", 8), 0);
    EXPECT_EQ(record.firstSubShapeIndex, 0u);
    EXPECT_EQ(record.secondSubShapeIndex, 0u);
    EXPECT_GE(record.penetrationAmount, 0.0f);
    EXPECT_LT(record.penetrationAmount, 0.05f);
    EXPECT_TRUE(record.justStarted);

    // The next call starts a new period: the same contact, now persisting.
    Steps(1);
    EXPECT_EQ(*count, 1);
    EXPECT_FALSE(record.justStarted);

    // Several steps in one call merge into the one record.
    Steps(3);
    EXPECT_EQ(*count, 1);
    EXPECT_FALSE(record.justStarted);
    // The second slot is still unwritten, so the three steps did not append a record each.
    EXPECT_EQ(records[1].firstBody, nullptr);

    // A call that runs no step leaves count and record as they were.
    const PhysicsCollision before = record;
    // With no time added, the waiting half step is not enough to run a step, so the call returns
    // false and no new period begins.
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.0f));
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(std::memcmp(&before, &record, sizeof(record)), 0);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(CollisionRecordingApi, BackgroundRunsRecordLikeSynchronousCalls)
{
    PhysicsBody* floor = Floor();
    PhysicsBody* resting = Box({0, 1.0, 0});
    const int32_t* count = PhysicsBodyEnableCollisionRecording(world, resting, records.data(), 4);

    // The contact begins in the first run and merely continues in the second. The first run has
    // three steps, so the flag must survive merging with the two later ones.
    for (const bool justStarted : {true, false})
    {
        ProcessPhysicalWorldInBackground(world, 3.0f * StepLength);
        // The counter and the records belong to the running simulation until this returns, so they
        // may be read only afterwards.
        ASSERT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
        ASSERT_EQ(*count, 1);
        EXPECT_EQ(records[0].secondBody, floor);
        EXPECT_EQ(records[0].justStarted, justStarted);
    }
}

TEST_F(CollisionRecordingApi, ContactThatStartsInALaterStepOfTheCallIsJustStarted)
{
    Floor();
    // The underside is at 0.55, a gap of 0.05 m above the floor, which free fall closes in about
    // six steps.
    PhysicsBody* falling = Box({0, 1.05, 0});
    const int32_t* count = PhysicsBodyEnableCollisionRecording(world, falling, records.data(), 4);

    // Leaves several steps after the landing in the same call. A record that took its flag from
    // the last step would say false.
    Steps(12);

    ASSERT_EQ(*count, 1);
    EXPECT_TRUE(records[0].justStarted);
}

TEST_F(CollisionRecordingApi, CapacityLimitsTheRecordsOfEachCall)
{
    PhysicalWorldRemoveGravity(world);
    PhysicsBody* centre = Box({0, 0, 0});
    // Each neighbour overlaps the centre box by 0.05 m, since centres are 0.95 m apart and edges
    // are 1 m long. That makes three contacts from the first step on.
    const std::set<PhysicsBody*> neighbours = {Box({0.95, 0, 0}), Box({-0.95, 0, 0}), Box({0, 0, 0.95})};
    // The capacity is below both the number of contacts and the size of the array, so a write past
    // the limit would land in a slot the test can inspect.
    const int32_t* count = PhysicsBodyEnableCollisionRecording(world, centre, records.data(), 2);

    for (int call = 0; call < 2; ++call)
    {
        Steps(1);
        ASSERT_EQ(*count, 2) << "call " << call;
        // Which two of the three neighbours are recorded is left open; they just have to be
        // different ones.
        EXPECT_NE(records[0].secondBody, records[1].secondBody);
        EXPECT_EQ(neighbours.count(records[0].secondBody), 1u);
        EXPECT_EQ(neighbours.count(records[1].secondBody), 1u);
        EXPECT_EQ(records[2].firstBody, nullptr);
    }
}

TEST_F(CollisionRecordingApi, BothBodiesRecordTheTouchingChildOfACompound)
{
    SubShapeDefinition children[3] = {};
    // Puts the children at x = -2, 0 and 2, with gaps of 1 m, so a box above x = 2 can touch the
    // child with index 2 alone.
    for (int child = 0; child < 3; ++child)
        children[child] = {Identity, JVecF3{2.0f * static_cast<float>(child - 1), 0, 0}, 0, box};
    ShapeWrapper* compoundShape = CreateStaticCompoundShape(children, 3);
    PhysicsBody* compound = Keep(PhysicalWorldCreateStaticBody(world, compoundShape, {0, 0, 0}, Identity, true));
    ReleaseShape(compoundShape);
    // Rests on the last child only.
    PhysicsBody* resting = Box({2.0, 1.0, 0});

    std::vector<PhysicsCollision> compoundRecords(2);
    const int32_t* compoundCount = PhysicsBodyEnableCollisionRecording(world, compound, compoundRecords.data(), 2);
    const int32_t* restingCount = PhysicsBodyEnableCollisionRecording(world, resting, records.data(), 2);

    // Two steps in one call, so both bodies must also merge the contact into a single record.
    Steps(2);

    ASSERT_EQ(*compoundCount, 1);
    ASSERT_EQ(*restingCount, 1);
    // Each body is first in its own records, so the bodies and the sub-shape indices appear
    // swapped between the two arrays.
    EXPECT_EQ(compoundRecords[0].firstBody, compound);
    EXPECT_EQ(compoundRecords[0].secondBody, resting);
    EXPECT_EQ(compoundRecords[0].firstSubShapeIndex, 2u);
    EXPECT_EQ(compoundRecords[0].secondSubShapeIndex, 0u);
    EXPECT_EQ(records[0].firstBody, resting);
    EXPECT_EQ(records[0].secondBody, compound);
    EXPECT_EQ(records[0].firstSubShapeIndex, 0u);
    EXPECT_EQ(records[0].secondSubShapeIndex, 2u);
    EXPECT_FLOAT_EQ(records[0].penetrationAmount, compoundRecords[0].penetrationAmount);
}

TEST_F(CollisionRecordingApi, SwitchingRecordingOff)
{
    Floor();
    PhysicsBody* resting = Box({0, 1.0, 0});

    struct Case
    {
        const char* name;
        void (*switchOff)(PhysicalWorld*, PhysicsBody*);
        // Null means that switching off this way logs nothing at level 3.
        const char* message;
    };
    const Case cases[] = {
        {"disable", [](PhysicalWorld* w, PhysicsBody* b) { PhysicsBodyDisableCollisionRecording(w, b); }, nullptr},
        {"force clear", [](PhysicalWorld*, PhysicsBody* b) { PhysicsBodyForceClearRecordingTargets(b); },
            "Collision recording was cleared while flag is still active"},
        {"enable with capacity 0",
            [](PhysicalWorld* w, PhysicsBody* b) {
                // A refused request returns null and also ends the recording that was already
                // running.
                EXPECT_EQ(PhysicsBodyEnableCollisionRecording(w, b, nullptr, 0), nullptr);
            },
            "Cannot start recording less than 1 collision"},
    };

    for (const auto& testCase : cases)
    {
        // Enabled anew for each case, which also shows that recording can start again after each
        // way of switching it off.
        const int32_t* count = PhysicsBodyEnableCollisionRecording(world, resting, records.data(), 4);
        Steps(1);
        ASSERT_EQ(*count, 1) << testCase.name;

        log.Clear();
        // Cleared by hand so that a record written after switching off would show as a non-null
        // firstBody.
        records[0] = PhysicsCollision{};
        testCase.switchOff(world, resting);
        // Read through the pointer obtained before switching off: it stays readable and now gives
        // 0.
        EXPECT_EQ(*count, 0) << testCase.name;
        EXPECT_EQ(log.CountAtLevel(3), testCase.message == nullptr ? 0 : 1) << testCase.name;
        if (testCase.message != nullptr)
        {
            EXPECT_EQ(log.Count(testCase.message), 1) << testCase.name;
        }

        // The box is still resting on the floor, so a recording left on would count the contact
        // here.
        Steps(2);
        EXPECT_EQ(*count, 0) << testCase.name;
        EXPECT_EQ(records[0].firstBody, nullptr) << testCase.name;
    }
}

TEST_F(CollisionRecordingApi, NullArrayIsAcceptedWithItsMessagesAndWritesNothing)
{
    Floor();
    PhysicsBody* resting = Box({0, 1.0, 0});

    const int32_t* count = PhysicsBodyEnableCollisionRecording(world, resting, nullptr, 3);
    // A null array is not refused: the caller still gets a counter, along with two messages.
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(log.Count("Collision recording will record into null pointer"), 1);
    EXPECT_EQ(log.Count("Enabling collision record flag without target"), 1);

    Steps(3);
    // The box touches the floor in these steps, yet without an array nothing is counted.
    EXPECT_EQ(*count, 0);
}
