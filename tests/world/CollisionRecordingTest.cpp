// The contact listener's recording slots called directly, as Jolt calls them: new
// records, merging within a process call, capacity, both sides of a contact, sub-shape
// indexes, user data, recording without an array, and merging from several jobs at once.
#include "WorldInternalSupport.h"
#include "world/ContactListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace WorldTest;

namespace {
// Drives a contact listener of its own by hand, without stepping the world, and checks what lands
// in the arrays that bodies were given for their collisions. A test registers an array through
// Record, sets the step number and merge mode with BeginStep, then reports contacts with Contact;
// a contact reported before the other two would be handled with the wrong target or step state.
// Registering returns a pointer to the body's record count, which the tests read again after later
// contacts. The concurrent test bypasses Contact and calls the listener from several threads.
class CollisionRecording : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Box(double x) { return world->CreateMovingBody(box.Shape(), {x, 0, 0}, JPH::Quat::sIdentity(), true); }

    const JPH::Body& JoltBody(const PhysicsBody& body)
    {
        return *world->GetPhysicsSystem().GetBodyLockInterfaceNoLock().TryGetBody(body.id);
    }

    // One step's worth of listener state: the first step of a call does not merge.
    void BeginStep(int32_t recordStep, bool merge)
    {
        listener.currentRecordStep = recordStep;
        listener.mergeWithExistingRecords = merge;
    }

    void Contact(bool added, const PhysicsBody& first, const PhysicsBody& second, float depth,
        JPH::SubShapeID firstSubShape = {}, JPH::SubShapeID secondSubShape = {})
    {
        JPH::ContactManifold manifold;
        manifold.mPenetrationDepth = depth;
        manifold.mSubShapeID1 = firstSubShape;
        manifold.mSubShapeID2 = secondSubShape;
        JPH::ContactSettings settings;
        if (added)
            listener.OnContactAdded(JoltBody(first), JoltBody(second), manifold, settings);
        else
            listener.OnContactPersisted(JoltBody(first), JoltBody(second), manifold, settings);
    }

    int32_t* Record(PhysicsBody& body, int capacity)
    {
        // The capacity must not exceed the size of records, which is 8 unless a test resizes it.
        return world->EnableCollisionRecording(body, records.data(), capacity);
    }

    Quilex::Physics::ContactListener listener;
    std::vector<PhysicsCollision> records = std::vector<PhysicsCollision>(8);
    BodyPointer own = Box(0);
    BodyPointer first = Box(3);
    BodyPointer second = Box(6);
    BodyPointer third = Box(9);
};

constexpr bool Added = true;
constexpr bool Persisted = false;
} // namespace

TEST_F(CollisionRecording, FirstStepRecordsEveryManifoldAndLaterStepsMerge)
{
    const int32_t* count = Record(*own, 8);

    BeginStep(7, false);
    // Without merging, two manifolds of the same pair take two records. Depth is stored as a
    // magnitude, so -0.3 is recorded as 0.3.
    Contact(Persisted, *own, *first, 0.1f);
    Contact(Persisted, *own, *first, -0.3f);
    ASSERT_EQ(*count, 2);
    EXPECT_FLOAT_EQ(records[1].penetrationAmount, 0.3f);
    EXPECT_EQ(own->lastRecordingStep.load(), 7);

    BeginStep(7, true);
    // The merge goes into the first record of this pair, where 0.2 replaces the shallower 0.1.
    Contact(Persisted, *own, *first, 0.2f);
    EXPECT_EQ(*count, 2);
    EXPECT_FLOAT_EQ(records[0].penetrationAmount, 0.2f);
    EXPECT_FALSE(records[0].justStarted);

    // A merge keeps the greater depth, so 0.05 does not replace 0.2, but a newly added contact
    // still turns justStarted on.
    Contact(Added, *own, *first, -0.05f);
    EXPECT_FLOAT_EQ(records[0].penetrationAmount, 0.2f);
    EXPECT_TRUE(records[0].justStarted);

    // A merging step appends a record when the pair has none yet.
    Contact(Persisted, *own, *second, 0.01f);
    ASSERT_EQ(*count, 3);
    EXPECT_EQ(records[2].secondBody, second.get());
    EXPECT_FALSE(records[2].justStarted);
}

TEST_F(CollisionRecording, CapacityDropsFurtherContacts)
{
    const int32_t* count = Record(*own, 2);

    BeginStep(1, false);
    Contact(Added, *own, *first, 0);
    Contact(Added, *own, *second, 0);
    Contact(Added, *own, *third, 0);
    EXPECT_EQ(*count, 2);

    // The third body matches neither record and finds no free slot, so merging drops it too. The
    // array really has 8 slots, so reading records[2] is valid and would reveal a write past the
    // capacity of 2.
    BeginStep(1, true);
    Contact(Added, *own, *third, 0);
    EXPECT_EQ(*count, 2);
    EXPECT_EQ(records[0].secondBody, first.get());
    EXPECT_EQ(records[1].secondBody, second.get());
    EXPECT_EQ(records[2].firstBody, nullptr);
}

TEST_F(CollisionRecording, BothSidesRecordWithThemselvesFirst)
{
    SubShapeDefinition children[3] = {};
    for (int child = 0; child < 3; ++child)
    {
        children[child].rotation = Identity;
        children[child].position = JVecF3{2.0f * static_cast<float>(child), 0, 0};
        children[child].shape = box.handle;
    }
    ShapeHandle compoundShape(CreateStaticCompoundShape(children, 3));
    auto compound = world->CreateMovingBody(compoundShape.Shape(), {0, 5, 0}, JPH::Quat::sIdentity(), true);
    compound->SetUserData("compound", 8);
    first->SetUserData("ab", 2);

    std::vector<PhysicsCollision> otherRecords(2);
    const int32_t* compoundCount = Record(*compound, 4);
    const int32_t* firstCount = world->EnableCollisionRecording(*first, otherRecords.data(), 2);

    BeginStep(3, false);
    // The pushed width is the compound's whole recursive bit count. That equals the width of the
    // child index only while the children are plain shapes that use no sub-shape bits themselves.
    const auto childTwo =
        JPH::SubShapeIDCreator().PushID(2, compoundShape.Shape()->GetSubShapeIDBitsRecursive()).GetID();
    Contact(Added, *compound, *first, -0.01f, childTwo, JPH::SubShapeID());

    ASSERT_EQ(*compoundCount, 1);
    ASSERT_EQ(*firstCount, 1);
    const auto& mine = records[0];
    const auto& theirs = otherRecords[0];
    EXPECT_EQ(mine.firstBody, compound.get());
    EXPECT_EQ(mine.secondBody, first.get());
    EXPECT_EQ(mine.firstSubShapeIndex, 2u);
    EXPECT_EQ(mine.secondSubShapeIndex, 0u);
    EXPECT_EQ(std::memcmp(mine.firstUserData, "compound", 8), 0);
    // Only two bytes were set, so all eight are compared with the body's own buffer and not with a
    // literal.
    EXPECT_EQ(std::memcmp(mine.secondUserData, first->userData, 8), 0);
    EXPECT_FLOAT_EQ(mine.penetrationAmount, 0.01f);
    EXPECT_TRUE(mine.justStarted);

    // The same contact seen from the other body: bodies, sub-shape indexes and user data all
    // change places.
    EXPECT_EQ(theirs.firstBody, first.get());
    EXPECT_EQ(theirs.secondBody, compound.get());
    EXPECT_EQ(theirs.firstSubShapeIndex, 0u);
    EXPECT_EQ(theirs.secondSubShapeIndex, 2u);
    EXPECT_EQ(std::memcmp(theirs.secondUserData, "compound", 8), 0);
}

TEST_F(CollisionRecording, UserDataOfLengthZeroIsRecordedAsZeros)
{
    own->SetUserData("12345678", 8);
    own->SetUserData("", 0);
    first->SetUserData("12345678", 8);
    first->SetUserData(nullptr, 5);
    // Fills the slot with non-zero bytes, so the zeros checked below must have been written by the
    // recording.
    std::memset(records.data(), 0xAB, sizeof(PhysicsCollision));
    Record(*own, 1);

    BeginStep(1, false);
    Contact(Added, *own, *first, 0);

    const uint8_t zeros[8] = {};
    EXPECT_EQ(std::memcmp(records[0].firstUserData, zeros, 8), 0);
    EXPECT_EQ(std::memcmp(records[0].secondUserData, zeros, 8), 0);
}

TEST_F(CollisionRecording, NothingIsWrittenWithoutAnArray)
{
    const int32_t* count = world->EnableCollisionRecording(*own, nullptr, 4);
    // A null array is reported but not rejected outright: the caller still gets a count it can
    // read.
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(log.Count("Collision recording will record into null pointer"), 1);
    EXPECT_EQ(log.Count("Enabling collision record flag without target"), 1);

    BeginStep(2, false);
    Contact(Added, *own, *first, 0.1f);
    BeginStep(2, true);
    Contact(Added, *own, *first, 0.1f);
    EXPECT_EQ(*count, 0);
    // The body still reports itself, so that its count is reset with the others'.
    EXPECT_EQ(own->lastRecordingStep.load(), 2);

    Record(*own, 4);
    // Takes the target away while the recording flag stays set, so the listener meets a flagged
    // body with nowhere to write.
    PhysicsBodyForceClearRecordingTargets(own.get());
    EXPECT_EQ(log.Count("Collision recording was cleared while flag is still active"), 1);
    BeginStep(3, false);
    Contact(Added, *own, *first, 0.1f);
    EXPECT_EQ(*count, 0);
    EXPECT_EQ(records[0].firstBody, nullptr);
}

TEST_F(CollisionRecording, BodiesWithoutTheFlagRecordNothing)
{
    Record(*first, 4);
    world->DisableCollisionRecording(*first);
    EXPECT_EQ(log.CountAtLevel(3), 0);

    BeginStep(1, false);
    Contact(Added, *own, *first, 0.1f);
    // -1 means that no contact has been recorded in any step; switching the flag on and off again
    // leaves it so.
    EXPECT_EQ(own->lastRecordingStep.load(), -1);
    EXPECT_EQ(first->lastRecordingStep.load(), -1);
    EXPECT_EQ(records[0].firstBody, nullptr);
}

// Several jobs record contacts of one body with different bodies in a merging step. The
// array still holds the records of an earlier call, naming those very bodies: a merge
// must never take such a leftover for a record of the current call.
TEST_F(CollisionRecording, ConcurrentMergesNeverMatchLeftoverRecords)
{
    constexpr int Jobs = 4;
    constexpr int OthersPerJob = 6;
    constexpr int Others = Jobs * OthersPerJob;
    std::vector<BodyPointer> others;
    std::vector<const JPH::Body*> otherJoltBodies;
    for (int index = 0; index < Others; ++index)
    {
        others.push_back(Box(20.0 + 3.0 * index));
        otherJoltBodies.push_back(&JoltBody(*others.back()));
    }
    const JPH::Body& ownJoltBody = JoltBody(*own);
    // Must come before Record, which hands out records.data(): a later resize could move the
    // storage and leave the body with a dangling pointer.
    records.resize(Others);

    // Jobs take indexes by remainder of 4, and the leftovers are shifted by 7. Slot 0 therefore
    // names body 7, which belongs to job 3, while job 0 handles body 0.
    for (int round = 0; round < 400; ++round)
    {
        // Leftovers: each slot names a body of another job.
        for (int slot = 0; slot < Others; ++slot)
            records[slot].secondBody = others[(slot + OthersPerJob + 1) % Others].get();
        const int32_t* count = Record(*own, Others);
        // Merging is on from the first contact, so each call searches the array while other jobs
        // are adding to it.
        BeginStep(round + 1, true);

        std::atomic<int> waiting{Jobs};
        std::vector<std::thread> jobs;
        for (int job = 0; job < Jobs; ++job)
        {
            jobs.emplace_back([&, job] {
                waiting.fetch_sub(1);
                // Spins until all jobs have started, so that their calls overlap as much as
                // possible.
                while (waiting.load() > 0)
                {
                }
                JPH::ContactManifold manifold;
                JPH::ContactSettings settings;
                for (int index = job; index < Others; index += Jobs)
                    listener.OnContactPersisted(ownJoltBody, *otherJoltBodies[index], manifold, settings);
            });
        }
        for (auto& job : jobs)
            job.join();

        // A contact merged into a leftover would add no record and leave the count below 24.
        ASSERT_EQ(*count, Others) << "round " << round;
        for (const auto& other : others)
        {
            ASSERT_EQ(std::count_if(records.begin(), records.end(),
                          [&](const PhysicsCollision& record) { return record.secondBody == other.get(); }),
                1)
                << "round " << round;
        }
    }
}
