/*
 * Checks start-up, shutdown and thread count changes of the exported C functions, reading results
 * back through return values, the log and a falling ball. The library keeps its state for the
 * whole process: the main thread is fixed once, and the callback, the log level and the thread
 * count are shared by all callers. Several tests therefore need a process in which the library has
 * not started yet. The usual order is start-up, then the callback, then the action, then shutdown
 * on the thread that started the library. Aborts are checked in death tests, where a child process
 * takes the abort.
 */
#include "ApiLog.h"
#include "quilex_native.h"
#include "support/Watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using Messages = std::vector<std::pair<std::string, int>>;

namespace {
constexpr const char* cStartUpOffTheMainThread = "InitQuilexLibrary called on a thread that is not the main thread "
                                                 "(the thread that started the library first): workers are not "
                                                 "started from here";

// Runs a background frame of two steps on a world with a falling ball; true when the wait
// reports the steps and the ball has fallen. Ends the process if the wait hangs.
bool BackgroundFrameMovesABall(PhysicalWorld* world)
{
    // The frame lasts 2.5 steps of 1/60 s, so two whole steps run and half a step is left over.
    // Ending halfway between two steps keeps rounding from making it one or three.
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* ball = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 2, 0}, JQuat{0, 0, 0, 1}, true);
    bool stepped = false;
    {
        // The watchdog lives only in this block, so its 60 seconds cover the queueing and the wait
        // but not the clean-up.
        Watchdog watchdog(std::chrono::seconds(60), "waiting for a background run");
        ProcessPhysicalWorldInBackground(world, 2.5f / 60.0f);
        stepped = WaitForPhysicsToCompleteInPhysicalWorld(world);
    }
    JVec3 position{};
    JQuat rotation{};
    // The transform is read only after the wait, when the background run no longer moves the ball.
    ReadPhysicsBodyTransform(world, ball, &position, &rotation);
    // Taking the body out of the world and giving back the caller's reference are two separate
    // calls, and both are needed.
    DestroyPhysicalWorldBody(world, ball);
    ReleasePhysicsBodyReference(ball);
    ReleaseShape(sphere);
    return stepped && position.y < 2.0;
}
} // namespace

TEST(ApiLifecycle, InterfaceVersionIs14BeforeDuringAndAfterTheModulesLife)
{
    EXPECT_EQ(CheckAPIVersion(), 14);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_EQ(CheckAPIVersion(), 14);
    ShutdownQuilexLibrary();
    EXPECT_EQ(CheckAPIVersion(), 14);
}

// The first half runs at the default level, the second at Debug, so the same start-up is seen once
// silent and once with its two messages.
TEST(ApiLifecycle, StartUpLogsOnlyAtDebug)
{
    SetLogForwardingCallback(ApiLog::Receive);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_TRUE(ApiLog::Messages().empty()) << "the default level drops Debug";
    ShutdownQuilexLibrary();

    // The level is lowered before the callback is set; otherwise the forwarding message, logged
    // while the callback is being set, would be dropped. The callback must be set again because
    // the shutdown above removed it.
    SetLogLevel(Debug);
    SetLogForwardingCallback(ApiLog::Receive);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    const Messages expected = {
        {"Native log message forwarding setup", Debug}, {"Native library init succeeded", Debug}};
    EXPECT_EQ(ApiLog::Messages(), expected);
    ShutdownQuilexLibrary();
}

TEST(ApiLifecycle, StartsWithOneWorkerAndThreadCountChangesAreLoggedFirst)
{
    InitQuilexLibrary();
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    SetLogLevel(Debug);
    SetLogForwardingCallback(ApiLog::Receive);
    // Drops the forwarding message, so the expected list starts with the first count change.
    ApiLog::messages.clear();

    SetNativeExecutorThreads(3);
    EXPECT_EQ(GetNativeExecutorThreads(), 3);
    // A count below 1 is raised to 1, not ignored: the count goes from 3 to 1 here. The log shows
    // the raw request first and then the error.
    SetNativeExecutorThreads(0);
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    SetNativeExecutorThreads(-3);
    const Messages expected = {
        {"Set native thread count: 3", Debug},
        {"Set native thread count: 0", Debug},
        {"Thread count can't be less than 1", Error},
        {"Set native thread count: -3", Debug},
        {"Thread count can't be less than 1", Error},
    };
    EXPECT_EQ(ApiLog::Messages(), expected);
    ShutdownQuilexLibrary();
}

// The query alone is enough to create the executor, and the count set before start-up survives it:
// start-up keeps 2 and does not go back to 1.
TEST(ApiLifecycle, ThreadCountQueryBeforeStartUpCreatesOneWorker)
{
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    SetNativeExecutorThreads(2);
    EXPECT_EQ(GetNativeExecutorThreads(), 2);
    InitQuilexLibrary();
    EXPECT_EQ(GetNativeExecutorThreads(), 2);
    ShutdownQuilexLibrary();
}

// Queries must not claim the main thread. Had the helper become the main thread, the count change
// below would abort the process.
TEST(ApiLifecycle, QueriesFromAHelperThreadBeforeStartUpLeaveTheMainThreadToTheStartUp)
{
    std::thread([] {
        EXPECT_EQ(CheckAPIVersion(), 14);
        EXPECT_EQ(GetNativeExecutorThreads(), 1);
    }).join();
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    SetNativeExecutorThreads(2);
    EXPECT_EQ(GetNativeExecutorThreads(), 2);
    EXPECT_TRUE(ApiLog::Messages().empty());
    ShutdownQuilexLibrary();
}

// A count change claims the main thread where a query does not, so the shutdown at the end passes
// its thread check although start-up was never called.
TEST(ApiLifecycle, WithoutStartUpTheFirstThreadCountChangeFixesTheMainThread)
{
    std::thread([] { EXPECT_EQ(GetNativeExecutorThreads(), 1); }).join();
    SetNativeExecutorThreads(3);
    EXPECT_EQ(GetNativeExecutorThreads(), 3);
    ShutdownQuilexLibrary();
}

TEST(ApiLifecycle, AfterShutdownThreadCountChangesAreRefusedAndTheCountIsKept)
{
    InitQuilexLibrary();
    SetNativeExecutorThreads(4);
    ShutdownQuilexLibrary();
    SetLogLevel(Debug);
    // Set after the shutdown, which would have removed it. At Debug this call logs its own
    // message, hence the clear that follows.
    SetLogForwardingCallback(ApiLog::Receive);
    ApiLog::messages.clear();
    SetNativeExecutorThreads(2);
    const Messages expected = {
        {"Set native thread count: 2", Debug},
        {"Task executor has already been shutdown", Error},
    };
    EXPECT_EQ(ApiLog::Messages(), expected);
    // The refused request leaves the stored count at 4, and the query still answers after
    // shutdown.
    EXPECT_EQ(GetNativeExecutorThreads(), 4);
}

TEST(ApiLifecycle, SecondShutdownIsHarmlessAndRemovesNothingMore)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    ShutdownQuilexLibrary();
    ShutdownQuilexLibrary();
    // The callback was removed by the first shut-down: errors go to standard output.
    testing::internal::CaptureStdout();
    // Only the error appears in the output: the Debug message with the requested count is dropped
    // by the default level.
    SetNativeExecutorThreads(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Task executor has already been shutdown\n");
    EXPECT_TRUE(ApiLog::Messages().empty());
}

TEST(ApiLifecycle, StartUpAfterShutdownBringsTheWorkersBack)
{
    InitQuilexLibrary();
    SetNativeExecutorThreads(2);
    ShutdownQuilexLibrary();
    EXPECT_EQ(InitQuilexLibrary(), 0);
    SetLogForwardingCallback(ApiLog::Receive);
    // Asks for 3, not the 2 from before the shutdown, so that a count merely kept from then could
    // not pass.
    SetNativeExecutorThreads(3);
    EXPECT_EQ(GetNativeExecutorThreads(), 3);
    EXPECT_TRUE(ApiLog::Messages().empty()) << "not refused";
    ShutdownQuilexLibrary();
}

TEST(ApiLifecycle, RepeatedStartUpIsHarmless)
{
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    ShutdownQuilexLibrary();
}

// The count change and the shutdown share one main-thread check, so the three death tests that do
// this expect the same message.
TEST(ApiLifecycleDeathTest, ShutdownOffTheMainThreadAborts)
{
    // In this style the child process runs the test binary again from its start. A plain fork
    // would copy a process that may already have several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InitQuilexLibrary();
            SetLogForwardingCallback(ApiLog::ToStderr);
            std::thread([] { ShutdownQuilexLibrary(); }).join();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}

// Without a start-up or a count change no thread counts as the main one, so even the thread that
// runs the test is turned away.
TEST(ApiLifecycleDeathTest, ShutdownBeforeAnyStartUpAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetLogForwardingCallback(ApiLog::ToStderr);
            ShutdownQuilexLibrary();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}

TEST(ApiLifecycleDeathTest, ThreadCountChangeOffTheMainThreadAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InitQuilexLibrary();
            SetLogForwardingCallback(ApiLog::ToStderr);
            std::thread([] { SetNativeExecutorThreads(2); }).join();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}

TEST(ApiLifecycle, ThreadCountQueryWorksOnAnyThread)
{
    InitQuilexLibrary();
    SetNativeExecutorThreads(2);
    int seen = 0;
    // The join makes the helper's write to seen visible before it is compared.
    std::thread([&] { seen = GetNativeExecutorThreads(); }).join();
    EXPECT_EQ(seen, 2);
    ShutdownQuilexLibrary();
}

// The first thread stays the main thread after it has ended. A start-up elsewhere still returns 0
// and reports the problem only in the log, and background frames must then work without workers.
TEST(ApiLifecycle, StartUpAgainOnASecondThreadLogsAnErrorAndRunsBackgroundFramesThere)
{
    std::thread([] {
        InitQuilexLibrary();
        ShutdownQuilexLibrary();
    }).join();

    std::thread([] {
        SetLogForwardingCallback(ApiLog::Receive);
        EXPECT_EQ(InitQuilexLibrary(), 0);
        const Messages expected = {{cStartUpOffTheMainThread, Error}};
        EXPECT_EQ(ApiLog::Messages(), expected);

        // There is no shutdown at the end of this thread: off the main thread it would abort the
        // process.
        PhysicalWorld* world = CreatePhysicalWorld();
        EXPECT_TRUE(BackgroundFrameMovesABall(world));
        DestroyPhysicalWorld(world);
        EXPECT_EQ(ApiLog::Messages(), expected) << "nothing else was refused";
    }).join();
}

// A world outlives the shutdown. With no worker to take the run, the frame must still be stepped,
// and without logging an error.
TEST(ApiLifecycle, BackgroundFrameAfterShutdownRunsOnTheCallingThread)
{
    InitQuilexLibrary();
    PhysicalWorld* world = CreatePhysicalWorld();
    ShutdownQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    EXPECT_TRUE(BackgroundFrameMovesABall(world));
    DestroyPhysicalWorld(world);
    EXPECT_TRUE(ApiLog::Messages().empty());
}

TEST(ApiLifecycle, ShutdownRunsTheBackgroundRunsStillQueuedSoTheirWaitsReturn)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    // A pile keeps the one worker busy for a while, so the small world's run is still queued
    // when the shut-down comes.
    PhysicalWorld* pileWorld = CreatePhysicalWorld();
    ShapeWrapper* box = CreateBoxShape(0.5f, 1000.0f);
    std::vector<PhysicsBody*> pile;
    // Builds a wall of 20 columns and 20 rows. For i = 45 the column is 5 and the row 2, which
    // gives x = 5.05 and y = 2.52.
    for (int i = 0; i < 400; ++i)
        pile.push_back(PhysicalWorldCreateMovingBody(
            pileWorld, box, JVec3{(i % 20) * 1.01, 0.5 + (i / 20) * 1.01, 0.0}, JQuat{0, 0, 0, 1}, true));
    PhysicalWorld* smallWorld = CreatePhysicalWorld();
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* ball = PhysicalWorldCreateMovingBody(smallWorld, sphere, JVec3{0, 2, 0}, JQuat{0, 0, 0, 1}, true);

    {
        Watchdog watchdog(std::chrono::seconds(60), "waiting for background runs across a shut-down");
        // Half a second is about thirty steps for 400 boxes, against two steps for one ball in the
        // small world.
        ProcessPhysicalWorldInBackground(pileWorld, 0.5f);
        ProcessPhysicalWorldInBackground(smallWorld, 2.5f / 60.0f);
        // The shutdown must stay between the queueing and the waits: a queued run that was dropped
        // here would leave its wait hanging until the watchdog ends the process.
        ShutdownQuilexLibrary();
        EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(pileWorld));
        EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(smallWorld));
    }
    JVec3 position{};
    JQuat rotation{};
    ReadPhysicsBodyTransform(smallWorld, ball, &position, &rotation);
    // A ball lower than its start shows that the queued run was really carried out, not just
    // marked as complete.
    EXPECT_LT(position.y, 2.0);

    DestroyPhysicalWorldBody(smallWorld, ball);
    ReleasePhysicsBodyReference(ball);
    for (PhysicsBody* body : pile)
    {
        DestroyPhysicalWorldBody(pileWorld, body);
        ReleasePhysicsBodyReference(body);
    }
    DestroyPhysicalWorld(smallWorld);
    DestroyPhysicalWorld(pileWorld);
    ReleaseShape(sphere);
    ReleaseShape(box);
    EXPECT_TRUE(ApiLog::Messages().empty());
}

TEST(ApiLifecycleDeathTest, ShutdownOnASecondThreadAbortsAfterTheFirstThreadEnded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread([] { InitQuilexLibrary(); }).join();
            std::thread([] {
                // This second start-up does not take over the role of main thread, so the shutdown
                // below aborts. Its own error is logged before the callback is set and so stays
                // out of standard error.
                InitQuilexLibrary();
                SetLogForwardingCallback(ApiLog::ToStderr);
                ShutdownQuilexLibrary();
            }).join();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}
