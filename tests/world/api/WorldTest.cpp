// World exports through the shared library: creation, teardown, stepping, background
// runs, timing statistics, the state dump and the ignored debug-draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "WorldTestSupport.h"
#include "quilex_native.h"

using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace
{
class WorldApi : public ::testing::Test
{
protected:
    void SetUp() override { world = CreatePhysicalWorld(); }
    void TearDown() override
    {
        if (world != nullptr)
            DestroyPhysicalWorld(world);
    }

    LogCapture log;
    PhysicalWorld* world = nullptr;
};
} // namespace

TEST_F(WorldApi, DestroyingNullWorldDoesNothing)
{
    log.Clear();
    DestroyPhysicalWorld(nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(WorldApi, NewWorldHasNoTimingAndDestroysSilently)
{
    EXPECT_EQ(PhysicalWorldGetPhysicsLatestTime(world), 0.0f);
    EXPECT_EQ(PhysicalWorldGetPhysicsAverageTime(world), 0.0f);

    DestroyPhysicalWorld(world);
    world = nullptr;
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(WorldApi, OneStepLengthRunsNothingFirstThenOneStepEachCall)
{
    EXPECT_FALSE(ProcessPhysicalWorld(world, StepLength));
    for (int call = 0; call < 5; ++call)
        EXPECT_TRUE(ProcessPhysicalWorld(world, StepLength)) << "call " << call;
}

TEST_F(WorldApi, ShortDeltasAccumulateIntoOneStep)
{
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.016f));
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.002f));
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.0f));
}

TEST_F(WorldApi, NotANumberDeltaStopsSynchronousStepping)
{
    EXPECT_FALSE(ProcessPhysicalWorld(world, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(ProcessPhysicalWorld(world, 1.0f));

    // The background call still queues a run, which steps nothing.
    ProcessPhysicalWorldInBackground(world, 1.0f);
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));
}

TEST_F(WorldApi, WaitWithoutBackgroundRunReportsTheLatestProcessCall)
{
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    ASSERT_TRUE(ProcessPhysicalWorld(world, 0.02f));
    EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    ASSERT_FALSE(ProcessPhysicalWorld(world, 0.001f));
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));
}

TEST_F(WorldApi, BackgroundRunWithNoStepDueQueuesNothing)
{
    ProcessPhysicalWorldInBackground(world, 0.001f);
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));

    // Nothing is running, so a synchronous call is accepted at once.
    log.Clear();
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.02f));
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(WorldApi, BackgroundRunStepsAndReportsIt)
{
    ProcessPhysicalWorldInBackground(world, 0.5f);
    EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    EXPECT_GT(PhysicalWorldGetPhysicsLatestTime(world), 0.0f);

    // The accumulator kept what the run did not step: less than one step is left.
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.0f));
}

TEST_F(WorldApi, AverageTimeIsTheMeanOfTheLastThirtyUpdates)
{
    std::vector<float> latest;
    ASSERT_FALSE(ProcessPhysicalWorld(world, StepLength));
    for (int step = 0; step < 31; ++step)
    {
        ASSERT_TRUE(ProcessPhysicalWorld(world, StepLength));
        latest.push_back(PhysicalWorldGetPhysicsLatestTime(world));
        if (step == 0)
        {
            EXPECT_EQ(PhysicalWorldGetPhysicsAverageTime(world), latest.front());
        }
    }

    float sum = 0.0f;
    for (size_t index = 1; index < latest.size(); ++index)
        sum += latest[index];
    EXPECT_FLOAT_EQ(PhysicalWorldGetPhysicsAverageTime(world), sum / 30.0f);
}

TEST_F(WorldApi, DumpToUnwritablePathFailsWithItsMessage)
{
    const std::string path = "/nonexistent-directory/quilex/state.bin";
    EXPECT_FALSE(PhysicalWorldDumpPhysicsState(world, path.c_str()));
    EXPECT_EQ(log.Count("Can't dump physics state to non-writable file at: " + path), 1);
}

TEST_F(WorldApi, DumpOverwritesAnExistingFile)
{
    const auto path = std::filesystem::temp_directory_path() / ("quilex-dump-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream existing(path, std::ios::binary);
        existing << std::string(1 << 20, 'x');
    }

    ASSERT_TRUE(PhysicalWorldDumpPhysicsState(world, path.c_str()));
    const auto size = std::filesystem::file_size(path);
    EXPECT_GT(size, 0u);
    EXPECT_LT(size, 1u << 20);

    std::ifstream written(path, std::ios::binary);
    EXPECT_NE(written.get(), 'x');
    std::filesystem::remove(path);
}

TEST_F(WorldApi, DebugDrawingIsAcceptedAndIgnored)
{
    log.Clear();
    PhysicalWorldSetDebugDrawLevel(world, 3);
    PhysicalWorldSetDebugDrawCameraLocation(world, JVecF3{1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(SetDebugDrawerCallbacks());
    DisableDebugDrawerCallbacks();
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.02f));
}

TEST_F(WorldApi, TenThousandBackgroundStepsOnOneWorkerFinish)
{
    SetNativeExecutorThreads(1);
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 5, 0}, WorldTest::Identity, true);

    int runsThatStepped = 0;
    ProcessPhysicalWorldInBackground(world, StepLength);
    WaitForPhysicsToCompleteInPhysicalWorld(world);
    for (int step = 0; step < 10000; ++step)
    {
        ProcessPhysicalWorldInBackground(world, StepLength);
        runsThatStepped += WaitForPhysicsToCompleteInPhysicalWorld(world) ? 1 : 0;
    }
    EXPECT_EQ(runsThatStepped, 10000);
    EXPECT_EQ(log.CountAtLevel(3), 0);

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    ReleaseShape(sphere);
}
