/*
 * Stresses changes of the worker count and checks that background runs still finish, and on
 * workers. The fixture starts the library and builds a world with a floor; a collision filter then
 * records the name of the thread that runs a step. Each test changes the count or restarts the
 * library, runs background frames and looks for logged errors. The library must be running again
 * when a test ends, as the fixture may still have a body to remove and shuts it down last.
 */
#include "ApiLog.h"
#include "quilex_native.h"
#include "support/ThreadState.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float cStepLength = 1.0f / 60.0f;
constexpr JQuat cIdentity{0, 0, 0, 1};

// Names of the threads on which the collision filter ran.
std::mutex filterThreadsMutex;
// The filter inserts under the mutex. The test reads and clears the set without it, which holds
// only while no background run is in flight.
std::set<std::string> filterThreads;

bool RecordFilterThread(const PhysicsCollision&)
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard lock(filterThreadsMutex);
    filterThreads.insert(name);
    return true;
}

// Counts errors only, so a warning about the upper bound does not fail a test.
int ErrorCount()
{
    int errors = 0;
    for (const auto& [message, level] : ApiLog::Messages())
        errors += level == Error ? 1 : 0;
    return errors;
}

// Polls until the process has at most count threads; false when it still has more after 20 s.
bool ThreadCountFallsTo(int count)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls because a thread that is on its way out may still be counted for a moment.
    while (ThreadState::ThreadCount() > count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A started library with a world holding a floor, so that a body put on it touches it at once.
class WorkerCountApi : public testing::Test
{
protected:
    void SetUp() override
    {
        InitQuilexLibrary();
        SetLogForwardingCallback(ApiLog::Receive);
        world = CreatePhysicalWorld();
        floorShape = CreateBoxShapeWithDimensions(JVecF3{50, 1, 50}, 1000.0f);
        sphere = CreateSphereShape(0.5f, 1000.0f);
        floorBody = PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0, -1, 0}, cIdentity, true);
        // Half a step ahead, so that each frame of one step length runs one step.
        ProcessPhysicalWorld(world, cStepLength / 2);
    }

    void TearDown() override
    {
        // Bodies leave the world before it is destroyed, and the shutdown comes last because it
        // removes the callback.
        DestroyPhysicalWorldBody(world, floorBody);
        ReleasePhysicsBodyReference(floorBody);
        ReleaseShape(sphere);
        ReleaseShape(floorShape);
        DestroyPhysicalWorld(world);
        ShutdownQuilexLibrary();
    }

    bool BackgroundFrameSteps()
    {
        // The world is half a step ahead, so this frame brings it to 1.5 steps: one runs and half
        // a step is left again. The next frame therefore starts from the same place.
        ProcessPhysicalWorldInBackground(world, cStepLength);
        return WaitForPhysicsToCompleteInPhysicalWorld(world);
    }

    // A new body on the floor has its contact validated in the next step, on the thread
    // that runs that step: a worker for a background run.
    bool NextBackgroundFrameRunsOnAWorker()
    {
        filterThreads.clear();
        // At height 0.4 a ball of radius 0.5 reaches 0.1 below zero, into the floor, so the
        // contact arises in the very first step.
        PhysicsBody* ball = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 0.4, 0}, cIdentity, true);
        // The filter must be in place before the frame starts, as the contact is validated within
        // it.
        PhysicsBodyAddCollisionFilter(world, ball, RecordFilterThread);
        const bool stepped = BackgroundFrameSteps();
        DestroyPhysicalWorldBody(world, ball);
        ReleasePhysicsBodyReference(ball);
        // The size is checked first because an empty set has no first element. Exactly one name is
        // expected, since one step validates the contact on one thread.
        return stepped && filterThreads.size() == 1 && filterThreads.begin()->starts_with("QNative_");
    }

    PhysicalWorld* world = nullptr;
    ShapeWrapper* floorShape = nullptr;
    ShapeWrapper* sphere = nullptr;
    PhysicsBody* floorBody = nullptr;
};

} // namespace

TEST_F(WorkerCountApi, ABackgroundRunWithOneWorkerRunsOnTheWorker) { EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker()); }

TEST_F(WorkerCountApi, ManyCyclesOfRaisingAndLoweringTheCountKeepBackgroundRunsOnWorkers)
{
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        SetNativeExecutorThreads(8);
        // An assertion, so the loop stops at the first cycle whose run does not finish.
        ASSERT_TRUE(BackgroundFrameSteps()) << cycle;
        SetNativeExecutorThreads(1);
    }
    EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker());
    EXPECT_EQ(ErrorCount(), 0);
}

struct CountFlips
{
    const char* name;
    int32_t high;
    int flips;
};

// GoogleTest finds this overload by its name and prints the case name with it, not the raw bytes
// of the struct.
void PrintTo(const CountFlips& value, std::ostream* out) { *out << value.name; }

class WorkerCountFlips : public WorkerCountApi, public testing::WithParamInterface<CountFlips>
{
};

TEST_P(WorkerCountFlips, BackToBackFinishAndLeaveOnlyTheLastCountsThreads)
{
    // Measured after the fixture has started one worker, so threads that do not belong to the
    // library cancel out in the later comparison.
    const int threadsWithOneWorker = ThreadState::ThreadCount();
    {
        Watchdog watchdog(std::chrono::seconds(120), "changing the worker count back and forth");
        for (int flip = 0; flip < GetParam().flips; ++flip)
        {
            // Nothing runs between the two calls, so the count is lowered while the new threads
            // may still be starting. The case with 8 makes 2000 such changes, the case with 64
            // makes 200.
            SetNativeExecutorThreads(GetParam().high);
            SetNativeExecutorThreads(1);
        }
    }
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    // The query above gives only the stored count; this checks that the surplus threads have
    // really ended.
    EXPECT_TRUE(ThreadCountFallsTo(threadsWithOneWorker)) << ThreadState::ThreadCount() << " threads";
    EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker());
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, WorkerCountFlips,
    testing::Values(CountFlips{"SixtyFourAndOne", 64, 100}, CountFlips{"EightAndOne", 8, 1000}),
    [](const testing::TestParamInfo<CountFlips>& info) { return std::string(info.param.name); });

// The fixture's world is kept across every restart. The callback has to be set again each time,
// since shutdown removes it.
TEST_F(WorkerCountApi, ManyStartUpAndShutDownCyclesKeepBackgroundRunsOnWorkers)
{
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        ShutdownQuilexLibrary();
        InitQuilexLibrary();
        SetLogForwardingCallback(ApiLog::Receive);
        ASSERT_TRUE(BackgroundFrameSteps()) << cycle;
    }
    EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(WorkerCountApi, LoweringTheCountWhileBackgroundRunsAreInFlightLetsThemFinish)
{
    constexpr int cWorlds = 8;
    std::vector<PhysicalWorld*> worlds;
    std::vector<std::pair<PhysicalWorld*, PhysicsBody*>> bodies;
    ShapeWrapper* box = CreateBoxShape(0.5f, 1000.0f);
    for (int w = 0; w < cWorlds; ++w)
    {
        PhysicalWorld* boxWorld = CreatePhysicalWorld();
        bodies.emplace_back(
            boxWorld, PhysicalWorldCreateStaticBody(boxWorld, floorShape, JVec3{0, -1, 0}, cIdentity, true));
        // Lays out 11 by 11 boxes around the centre. For i = 37 the column is 4 and the row 3,
        // which gives x = -1.1, y = 0.53 and z = -2.2.
        for (int i = 0; i < 121; ++i)
            bodies.emplace_back(boxWorld,
                PhysicalWorldCreateMovingBody(boxWorld, box,
                    JVec3{(i % 11 - 5) * 1.1, 0.5 + (i / 11) * 0.01, (i / 11 - 5) * 1.1}, cIdentity, true));
        // Half a step ahead as in the fixture, so each of the ten frames runs one step.
        ProcessPhysicalWorld(boxWorld, cStepLength / 2);
        worlds.push_back(boxWorld);
    }

    for (int frame = 0; frame < 10; ++frame)
    {
        SetNativeExecutorThreads(14);
        for (PhysicalWorld* boxWorld : worlds)
            ProcessPhysicalWorldInBackground(boxWorld, cStepLength);
        // Lowered before any wait, while the eight runs may be queued or under way on up to 14
        // workers. Each of them must still complete.
        SetNativeExecutorThreads(1);
        for (PhysicalWorld* boxWorld : worlds)
            EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(boxWorld)) << frame;
    }
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker());

    // Each body is removed from the world it was made in, and the shared box shape is released
    // after all worlds are gone.
    for (const auto& [boxWorld, body] : bodies)
    {
        DestroyPhysicalWorldBody(boxWorld, body);
        ReleasePhysicsBodyReference(body);
    }
    for (PhysicalWorld* boxWorld : worlds)
        DestroyPhysicalWorld(boxWorld);
    ReleaseShape(box);
}

TEST_F(WorkerCountApi, CountAboveTheBoundIsLoweredToItWithAWarning)
{
    SetNativeExecutorThreads(1000);
    EXPECT_EQ(GetNativeExecutorThreads(), 64);
    const std::vector<std::pair<std::string, int>> expected = {{"Thread count can't be more than 64", Warning}};
    EXPECT_EQ(ApiLog::Messages(), expected);
    // Asking for exactly 64 adds no second warning, so the log still holds the single entry from
    // the request for 1000.
    SetNativeExecutorThreads(64);
    EXPECT_EQ(ApiLog::Messages(), expected) << "the bound itself is accepted";
    SetNativeExecutorThreads(2);
    EXPECT_TRUE(NextBackgroundFrameRunsOnAWorker());
}
