#include "ApiLog.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <thread>

using Messages = std::vector<std::pair<std::string, int>>;

TEST(ApiLifecycle, InterfaceVersionIs14BeforeDuringAndAfterTheModulesLife)
{
    EXPECT_EQ(CheckAPIVersion(), 14);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_EQ(CheckAPIVersion(), 14);
    ShutdownQuilexLibrary();
    EXPECT_EQ(CheckAPIVersion(), 14);
}

TEST(ApiLifecycle, StartUpLogsOnlyAtDebug)
{
    SetLogForwardingCallback(ApiLog::Receive);
    EXPECT_EQ(InitQuilexLibrary(), 0);
    EXPECT_TRUE(ApiLog::Messages().empty()) << "the default level drops Debug";
    ShutdownQuilexLibrary();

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
    ApiLog::messages.clear();

    SetNativeExecutorThreads(3);
    EXPECT_EQ(GetNativeExecutorThreads(), 3);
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

TEST(ApiLifecycle, ThreadCountQueryBeforeStartUpCreatesOneWorker)
{
    EXPECT_EQ(GetNativeExecutorThreads(), 1);
    SetNativeExecutorThreads(2);
    EXPECT_EQ(GetNativeExecutorThreads(), 2);
    InitQuilexLibrary();
    EXPECT_EQ(GetNativeExecutorThreads(), 2);
    ShutdownQuilexLibrary();
}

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
    SetLogForwardingCallback(ApiLog::Receive);
    ApiLog::messages.clear();
    SetNativeExecutorThreads(2);
    const Messages expected = {
        {"Set native thread count: 2", Debug},
        {"Task executor has already been shutdown", Error},
    };
    EXPECT_EQ(ApiLog::Messages(), expected);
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

TEST(ApiLifecycleDeathTest, ShutdownOffTheMainThreadAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            InitQuilexLibrary();
            SetLogForwardingCallback(ApiLog::ToStderr);
            std::thread([] { ShutdownQuilexLibrary(); }).join();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}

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
    std::thread([&] { seen = GetNativeExecutorThreads(); }).join();
    EXPECT_EQ(seen, 2);
    ShutdownQuilexLibrary();
}
