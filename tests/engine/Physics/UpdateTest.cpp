// The update on a job system: determinism, concurrent updates, limits.

#include "PhysicsTestSupport.h"
#include "engine/Physics/ContactListener.h"
#include "engine/Physics/PhysicsStepListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <thread>

using namespace JPH;
using namespace PhysicsTest;

namespace {

// A body's outcome after a run, compared exactly so that two runs can be held against each other
// bit by bit rather than within a tolerance. A NaN in a field makes a state unequal even to
// itself.
struct BodyState
{
    RVec3 mPosition;
    Quat mRotation;
    Vec3 mVelocity;
    bool operator==(const BodyState&) const = default;
};

// The result follows the order of inIds, so index i means the same body in two runs that added
// their bodies in the same order.
std::vector<BodyState> StatesOf(World& ioWorld, const std::vector<BodyID>& inIds)
{
    std::vector<BodyState> states;
    for (const BodyID& id : inIds)
        states.push_back({ioWorld.Bodies().GetPosition(id), ioWorld.Bodies().GetRotation(id),
            ioWorld.Bodies().GetLinearVelocity(id)});
    return states;
}

// A pile of tumbling boxes and spheres on a floor, stepped inSteps times.
std::vector<BodyState> RunPile(int inNumThreads, int inSteps)
{
    World world(inNumThreads);
    world.AddFloor();
    std::vector<BodyID> ids;
    for (int i = 0; i < 40; ++i)
    {
        // Integer division gives ten rows of four: body 39 starts at x = 3 * 0.7 = 2.1, y = 0.6 +
        // 9 * 1.1 = 10.5, z = 0. Neighbours in a row are 0.7 apart along x while the shapes are
        // 0.8 wide, so bodies push on each other from the start.
        const RVec3 position((i % 4) * 0.7, 0.6 + (i / 4) * 1.1, (i % 3) * 0.4);
        // The fixed x and z parts keep the axis from being zero when i % 5 is 0, so it can be
        // normalized.
        const Quat rotation = Quat::sRotation(Vec3(1.0f, float(i % 5), 2.0f).Normalized(), 0.1f * float(i));
        RefConst<Shape> shape;
        if (i % 3 == 0)
            shape = new SphereShape(0.4f);
        else
            shape = new BoxShape(Vec3(0.4f, 0.3f, 0.5f));
        ids.push_back(world.Add(BodyCreationSettings(shape, position, rotation, EMotionType::Dynamic, Layers::Moving)));
    }
    world.Step(inSteps);
    return StatesOf(world, ids);
}

// Two thousand boxes and spheres dropped in layers of a 10 x 10 grid: enough bodies, pairs,
// contacts and moved bounds that every phase of a step is split over several jobs, and once
// the pile has settled one island large enough that the solver splits it.
std::vector<BodyState> RunLargePile(int inNumThreads, int inSteps)
{
    // The default World holds 1024 bodies, too few for the 2000 here plus the floor.
    World world(inNumThreads, 4096, 65536, 65536);
    world.AddFloor();
    const RefConst<Shape> box = new BoxShape(Vec3::sReplicate(0.5f));
    const RefConst<Shape> sphere = new SphereShape(0.5f);
    std::vector<BodyID> ids;
    for (int i = 0; i < 2000; ++i)
    {
        const int layer = i / 100;
        const int ix = i % 10;
        const int iz = (i / 10) % 10;
        // The last body, 1999, is in layer 19 with ix = iz = 9 and starts at (6.0, 29.5, 6.0).
        const RVec3 position((ix - 5) * 1.5, 1.0 + 1.5 * layer, (iz - 5) * 1.5);
        const Quat rotation = Quat::sRotation(Vec3(1.0f, float(i % 7), 2.0f).Normalized(), 0.05f * float(i % 11));
        // The parity of the three indices alternates the shapes like a 3D checkerboard, so direct
        // neighbours in the grid, sideways or above, are a box and a sphere.
        ids.push_back(world.Add(BodyCreationSettings(
            (ix + iz + layer) % 2 == 0 ? box : sphere, position, rotation, EMotionType::Dynamic, Layers::Moving)));
    }
    // A run that hits a pair or contact limit fails here, instead of showing up only as states
    // that differ.
    EXPECT_EQ(world.Step(inSteps), EPhysicsUpdateError::None);
    return StatesOf(world, ids);
}

// The contact calls of a step, the ended contacts in the order they were reported.
class ContactCallLog final : public ContactListener
{
public:
    // Contact callbacks can come from several job threads at once, so each one takes the mutex
    // before it touches the log.
    void OnContactAdded(const Body&, const Body&, const ContactManifold&, ContactSettings&) override
    {
        std::lock_guard lock(mMutex);
        ++mAdded;
    }
    void OnContactPersisted(const Body&, const Body&, const ContactManifold&, ContactSettings&) override
    {
        std::lock_guard lock(mMutex);
        ++mPersisted;
    }
    void OnContactRemoved(const SubShapeIDPair& inPair) override
    {
        std::lock_guard lock(mMutex);
        // The order of arrival is kept on purpose; sorting here would hide a report order that
        // varies with the threads.
        mRemoved.push_back(inPair);
    }

    // Guards the three fields below during a step. The test reads them without it, but only after
    // Step has returned.
    std::mutex mMutex;
    int mAdded = 0;
    int mPersisted = 0;
    std::vector<SubShapeIDPair> mRemoved;
};

// A grid of boxes resting apart on a floor, awake, until the floor is taken away: enough
// contacts that the end-of-step walk over them is split over several jobs.
constexpr int cGridSide = 60;

std::vector<SubShapeIDPair> EndedContactsOfGrid(int inNumThreads)
{
    World world(inNumThreads, 4096, 65536, 65536);
    ContactCallLog log;
    // The system keeps the pointer, so log has to live until the last Step below is done.
    world.mSystem.SetContactListener(&log);
    const BodyID floor = world.AddFloor();
    const RefConst<Shape> box = new BoxShape(Vec3::sReplicate(0.5f));
    for (int i = 0; i < cGridSide * cGridSide; ++i)
    {
        // Columns run from (0 - 30) * 1.5 = -45 to (59 - 30) * 1.5 = 43.5, inside the floor's 50
        // to each side. At height 0.5 a box just touches the floor, and the gap of 0.5 to its
        // neighbours leaves it one contact pair, the one with the floor.
        BodyCreationSettings settings(box,
            RVec3((i % cGridSide - cGridSide / 2) * 1.5, 0.5, (i / cGridSide - cGridSide / 2) * 1.5), Quat::sIdentity(),
            EMotionType::Dynamic, Layers::Moving);
        // A body that fell asleep would drop out of the contact counts expected below.
        settings.mAllowSleeping = false;
        world.Add(settings);
    }
    // The first step adds 3600 contacts and the next three persist them, 10800 calls in all.
    world.Step(4);
    EXPECT_EQ(log.mAdded, cGridSide * cGridSide);
    EXPECT_EQ(log.mPersisted, 3 * cGridSide * cGridSide);
    EXPECT_TRUE(log.mRemoved.empty());
    // Taking the floor away ends all contacts at once. They are reported by the steps that follow,
    // and the second of these would reveal a contact reported twice.
    world.Bodies().RemoveBody(floor);
    world.Step(2);
    return log.mRemoved;
}

} // namespace

TEST(PhysicsUpdate, EndedContactsAreReportedOnceInOneOrderOnAnyNumberOfThreads)
{
    // With no worker threads the calling thread runs all jobs, which gives the reference order.
    const std::vector<SubShapeIDPair> serial = EndedContactsOfGrid(0);
    EXPECT_EQ(serial.size(), size_t(cGridSide * cGridSide));
    EXPECT_TRUE(std::is_sorted(serial.begin(), serial.end()));
    // Looking at neighbours is enough to find duplicates because the list was just checked to be
    // sorted.
    EXPECT_TRUE(std::adjacent_find(serial.begin(), serial.end()) == serial.end()) << "each once";
    for (int threads : {3, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        // Vector equality compares the order as well as the contents.
        EXPECT_TRUE(EndedContactsOfGrid(threads) == serial);
    }
}

TEST(PhysicsUpdate, IdenticalRunsGiveIdenticalResults)
{
    const std::vector<BodyState> first = RunPile(3, 150);
    const std::vector<BodyState> second = RunPile(3, 150);
    // Fatal on purpose: the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i] == second[i]) << "body " << i;
    // The pile collapsed: bodies collided and moved apart from their start.
    EXPECT_LT(first.back().mPosition.GetY(), 0.6 + 9 * 1.1 - 1.0);
}

TEST(PhysicsUpdate, ResultsDoNotDependOnTheNumberOfThreads)
{
    // The reference runs on the caller alone; the other run adds four workers, whose timing must
    // not leak into the order in which results are combined.
    const std::vector<BodyState> serial = RunPile(0, 90);
    const std::vector<BodyState> threaded = RunPile(4, 90);
    for (size_t i = 0; i < serial.size(); ++i)
        EXPECT_TRUE(serial[i] == threaded[i]) << "body " << i;
}

TEST(PhysicsUpdate, LargePileGivesTheSameResultsOnAnyNumberOfThreads)
{
    constexpr int cSteps = 150;
    const std::vector<BodyState> serial = RunLargePile(0, cSteps);
    // The last body starts at 29.5 and must have sunk below 27.5, so the comparison covers a pile
    // that really collided.
    EXPECT_LT(serial.back().mPosition.GetY(), 1.0 + 1.5 * 19 - 2.0) << "the top layer fell onto the others";
    for (int threads : {1, 4, 8, 14})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const std::vector<BodyState> threaded = RunLargePile(threads, cSteps);
        // Counting gives one failure per thread count instead of up to 2000 messages.
        int differing = 0;
        for (size_t i = 0; i < serial.size(); ++i)
            differing += serial[i] == threaded[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

TEST(PhysicsUpdate, MoreConcurrentUpdatesThanBarriersRunOnTheirCallers)
{
    // Ten systems share one job system with eight barriers and update from ten threads at
    // once; updates that find no barrier run on their own thread.
    constexpr int cNumSystems = 10;
    // The job system and the layer objects are declared before the systems that use them, so they
    // are destroyed after them.
    ThreadJobSystem jobSystem(2, 8);
    BroadPhaseLayers broadPhaseLayers;
    ObjectVsBroadPhase objectVsBroadPhase;
    LayerPairs layerPairs;
    std::vector<std::unique_ptr<PhysicsSystem>> systems;
    std::vector<BodyID> boxes;
    for (int i = 0; i < cNumSystems; ++i)
    {
        // Each system sits behind a pointer, so it keeps its address while the vector grows.
        auto system = std::make_unique<PhysicsSystem>();
        system->Init(256, 0, 1024, 1024, broadPhaseLayers, objectVsBroadPhase, layerPairs);
        BodyInterface& bodies = system->GetBodyInterface();
        bodies.CreateAndAddBody(BodyCreationSettings(new BoxShape(Vec3(20.0f, 0.5f, 20.0f)), RVec3(0.0, -0.5, 0.0),
                                    Quat::sIdentity(), EMotionType::Static, Layers::Static),
            EActivation::DontActivate);
        // Each box is 0.3 further along x and 1.2 higher than the one before, a leaning stack that
        // gives the solver work.
        for (int b = 0; b < 8; ++b)
            bodies.CreateAndAddBody(
                BodyCreationSettings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(0.3 * b, 1.0 + 1.2 * b, 0.0),
                    Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving),
                EActivation::Activate);
        // This box starts clear of the stack, so its resting height is known: it falls from 3.0 to
        // 0.5.
        boxes.push_back(
            bodies.CreateAndAddBody(BodyCreationSettings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(5.0, 3.0, 5.0),
                                        Quat::sIdentity(), EMotionType::Dynamic, Layers::Moving),
                EActivation::Activate));
        systems.push_back(std::move(system));
    }

    // Each thread takes i by value, because the loop variable moves on while earlier threads run.
    // What is captured by reference outlives them, as they are joined below.
    std::vector<std::thread> threads;
    for (int i = 0; i < cNumSystems; ++i)
        threads.emplace_back([&, i] {
            // One allocator per thread, so that concurrent updates share only the job system and
            // the layer objects.
            TempAllocatorMalloc tempAllocator;
            for (int step = 0; step < 60; ++step)
                EXPECT_EQ(systems[size_t(i)]->Update(cStep, 1, &tempAllocator, &jobSystem), EPhysicsUpdateError::None);
        });
    for (std::thread& thread : threads)
        thread.join();

    // Every system ran the same simulation, whichever way its updates ran.
    const RVec3 reference = systems[0]->GetBodyInterface().GetPosition(boxes[0]);
    EXPECT_NEAR(reference.GetY(), 0.5, 0.05) << "the lone box landed";
    // The positions must match exactly. Which updates go without a barrier depends on timing, so
    // that is not checked itself.
    for (int i = 0; i < cNumSystems; ++i)
        EXPECT_EQ(systems[size_t(i)]->GetBodyInterface().GetPosition(boxes[size_t(i)]), reference) << "system " << i;
}

TEST(PhysicsUpdate, UpdateWithoutJobSystemRunsSerially)
{
    World world;
    const BodyID box = world.AddBox(RVec3(0.0, 10.0, 0.0));
    TempAllocatorMalloc tempAllocator;
    // The null job system is the case under test; the step is split into two collision steps of
    // 1/120 s.
    EXPECT_EQ(world.mSystem.Update(cStep, 2, &tempAllocator, nullptr), EPhysicsUpdateError::None);
    EXPECT_LT(world.Bodies().GetPosition(box).GetY(), 10.0);
}

TEST(PhysicsUpdate, UpdateWithoutFreeBarrierRunsOnItsCaller)
{
    World world;
    const BodyID box = world.AddBox(RVec3(0.0, 10.0, 0.0));
    std::vector<JobSystem::Barrier*> taken;
    // CreateBarrier returns null once all barriers are in use, which ends the loop.
    while (JobSystem::Barrier* barrier = world.mJobSystem.CreateBarrier())
        taken.push_back(barrier);
    // Eight is the default of ThreadJobSystem, which World does not override.
    EXPECT_EQ(taken.size(), 8u);
    EXPECT_EQ(world.Step(5), EPhysicsUpdateError::None);
    EXPECT_LT(world.Bodies().GetPosition(box).GetY(), 10.0);
    // The barriers belong to the job system inside world, so they go back before it is destroyed.
    for (JobSystem::Barrier* barrier : taken)
        world.mJobSystem.DestroyBarrier(barrier);
}

TEST(PhysicsUpdate, StepListenersRunOncePerCollisionStepBeforeTheCollisionWork)
{
    struct Listener final : PhysicsStepListener
    {
        // Runs in the middle of Update, while the system has the bodies locked, which is why the
        // body is reached through the interface that takes no lock.
        void OnStep(float inDeltaTime, PhysicsSystem& inSystem) override
        {
            ++mCalls;
            mDeltaTime = inDeltaTime;
            // Setting a velocity here takes effect in this very step.
            BodyLockWrite lock(inSystem.GetBodyLockInterfaceNoLock(), mBody);
            lock.GetBody().SetLinearVelocityClamped(Vec3(1.0f, 0.0f, 0.0f));
        }
        std::atomic<int> mCalls{0};
        float mDeltaTime = 0.0f;
        BodyID mBody;
    } listener;
    World world;
    // With no gravity and no floor, the listener's velocity is the only thing that moves the box.
    world.mSystem.SetGravity(Vec3::sZero());
    listener.mBody = world.AddBox(RVec3(0.0, 0.0, 0.0));
    world.mSystem.AddStepListener(&listener);
    TempAllocatorMalloc tempAllocator;
    // A time of 2/60 s in two collision steps makes each of them cStep long, the value the
    // listener must see.
    world.mSystem.Update(2 * cStep, 2, &tempAllocator, &world.mJobSystem);
    EXPECT_EQ(listener.mCalls, 2);
    EXPECT_FLOAT_EQ(listener.mDeltaTime, cStep);
    // Two steps at speed 1 move the box by about 0.033. If the velocity only counted from the
    // following step, it would get about 0.017 and fail.
    EXPECT_GT(world.Bodies().GetPosition(listener.mBody).GetX(), 0.03);
}

TEST(PhysicsUpdate, LimitsReportErrorFlags)
{
    struct Case
    {
        uint mMaxBodyPairs;
        uint mMaxContactConstraints;
        EPhysicsUpdateError mExpected;
    };
    // Five boxes on the floor need five body pairs and five contacts, so a limit of 2 is too small
    // in either place while 1000 is ample.
    for (const Case& c : {Case{2, 1000, EPhysicsUpdateError::BodyPairCacheFull},
             Case{1000, 2, EPhysicsUpdateError::ContactConstraintsFull}, Case{1000, 1000, EPhysicsUpdateError::None}})
    {
        World world(1, 64, c.mMaxBodyPairs, c.mMaxContactConstraints);
        world.AddFloor();
        // At height 0.45 the boxes reach 0.05 into the floor and touch it from the first step.
        // Spaced 1.5 apart, they do not meet each other.
        for (int i = 0; i < 5; ++i)
            world.AddBox(RVec3(1.5 * i, 0.45, 0.0));
        // Step gathers the flags of all three steps, so equality also proves that no other flag
        // was raised.
        EXPECT_EQ(world.Step(3), c.mExpected) << c.mMaxBodyPairs << " " << c.mMaxContactConstraints;
    }
}

TEST(PhysicsUpdate, NonFiniteInputDoesNotStopTheWorld)
{
    World world;
    world.AddFloor();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const BodyID nanBox = world.AddBox(RVec3(0.0, 2.0, 0.0));
    const BodyID fastBox = world.AddBox(RVec3(3.0, 2.0, 0.0));
    const BodyID lostBox = world.AddBox(RVec3(-3.0, 2.0, 0.0));
    world.Add(BodyCreationSettings(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(double(nan), 0.0, 0.0),
                  Quat::sIdentity(), EMotionType::Static, Layers::Static),
        EActivation::DontActivate);
    // The control body, added after the broken ones and away from their starting places.
    const BodyID healthy = world.AddBox(RVec3(6.0, 2.0, 0.0));
    // The lock is a temporary that ends with the statement, so it is released before the calls
    // below take locks of their own.
    BodyLockWrite(world.mSystem.GetBodyLockInterface(), nanBox)
        .GetBody()
        .SetLinearVelocityClamped(Vec3(nan, 0.0f, 0.0f));
    BodyLockWrite(world.mSystem.GetBodyLockInterface(), fastBox)
        .GetBody()
        .SetAngularVelocityClamped(Vec3(inf, 0.0f, 0.0f));
    world.Bodies().SetPosition(lostBox, RVec3(double(inf), 0.0, 0.0), EActivation::Activate);
    world.Bodies().SetPositionAndRotation(
        fastBox, RVec3(3.0, 2.0, 0.0), Quat(nan, 0.0f, 0.0f, 1.0f), EActivation::Activate);
    // Falling 1.5 takes about 0.55 s, so one second is enough for the healthy box to land. The
    // broken bodies' own states are left unchecked.
    world.Step(60);
    EXPECT_NEAR(world.Bodies().GetPosition(healthy).GetY(), 0.5, 0.05) << "other bodies go on as usual";
}
