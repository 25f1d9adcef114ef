// World exports through the shared library: creation, teardown, stepping, background
// runs, timing statistics, the state dump and the ignored debug-draw calls.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace {
// Drives a world through synchronous and background process calls and judges them by their
// results, the timing getters and the captured log. Most checks rest on the time accumulator: an
// accepted call adds its delta, steps run while the sum is greater than one step length, and the
// rest waits for the next call. A background call returns no result, so a wait follows it and
// tells whether the latest process call stepped. The fixture creates a world for each test and
// destroys it afterwards unless the test has set the pointer to null.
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
    // Drops anything logged while SetUp created the fixture's world, so that only the null call is
    // judged.
    log.Clear();
    DestroyPhysicalWorld(nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(WorldApi, NewWorldHasNoTimingAndDestroysSilently)
{
    EXPECT_EQ(PhysicalWorldGetPhysicsLatestTime(world), 0.0f);
    EXPECT_EQ(PhysicalWorldGetPhysicsAverageTime(world), 0.0f);

    DestroyPhysicalWorld(world);
    // Keeps TearDown from destroying the same world a second time.
    world = nullptr;
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(WorldApi, OneStepLengthRunsNothingFirstThenOneStepEachCall)
{
    // A sum equal to the step length is not enough. The next call brings it to two lengths, runs
    // one step and leaves one length again, so every call in the loop steps.
    EXPECT_FALSE(ProcessPhysicalWorld(world, StepLength));
    for (int call = 0; call < 5; ++call)
        EXPECT_TRUE(ProcessPhysicalWorld(world, StepLength)) << "call " << call;
}

TEST_F(WorldApi, ShortDeltasAccumulateIntoOneStep)
{
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.016f));
    // The sum is now 0.018 s, which is more than one step; what remains is less than one, so a
    // delta of zero runs nothing.
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.002f));
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.0f));
}

namespace {
struct BadDelta
{
    const char* name;
    float delta;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadDelta.
void PrintTo(const BadDelta& value, std::ostream* out) { *out << value.name; }

class WorldApiBadDelta : public WorldApi, public ::testing::WithParamInterface<BadDelta>
{
};
} // namespace

TEST_P(WorldApiBadDelta, IsRefusedByBothCallsAndLeavesTheAccumulator)
{
    // Several deltas are refused only because of this 0.01 s, so it must be in the accumulator
    // before they are tried.
    ASSERT_FALSE(ProcessPhysicalWorld(world, 0.01f));
    log.Clear();

    EXPECT_FALSE(ProcessPhysicalWorld(world, GetParam().delta));
    ProcessPhysicalWorldInBackground(world, GetParam().delta);
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));

    const std::string refusal = " refused a delta that is not finite or brings the accumulated time to 64 s or more: ";
    const auto messages = log.Messages();
    // Asserted, not just expected, because the loop uses the message index to read the two-element
    // exports array.
    ASSERT_EQ(messages.size(), 2u);
    const char* exports[] = {"ProcessPhysicalWorld", "ProcessPhysicalWorldInBackground"};
    for (size_t i = 0; i < messages.size(); ++i)
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The space that opens the refusal text keeps the shorter export name from matching
        // the longer one.
        EXPECT_EQ(messages[i].text.rfind(exports[i] + refusal, 0), 0u) << messages[i].text;
        EXPECT_EQ(messages[i].level, 3);
    }

    // The 0.01 s given first is still there: 0.006 s more is not a step yet, 0.001 s more is.
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.006f));
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.001f));
    ProcessPhysicalWorldInBackground(world, 0.5f);
    EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
}

// The last two values depend on the 0.01 s accumulated beforehand: 63.99 + 0.01 reaches 64 and
// -64.01 + 0.01 reaches -64, so the bound is tried in both directions.
INSTANTIATE_TEST_SUITE_P(Deltas, WorldApiBadDelta,
    ::testing::Values(BadDelta{"NotANumber", std::numeric_limits<float>::quiet_NaN()},
        BadDelta{"Infinite", std::numeric_limits<float>::infinity()},
        BadDelta{"NegativeInfinite", -std::numeric_limits<float>::infinity()}, BadDelta{"Huge", 1e30f},
        BadDelta{"NegativeHuge", -1e30f}, BadDelta{"TwoToTheNineteen", 524288.0f}, BadDelta{"ReachingTheBound", 63.99f},
        BadDelta{"NegativeReachingTheBound", -64.01f}),
    [](const ::testing::TestParamInfo<BadDelta>& info) { return std::string(info.param.name); });

TEST_F(WorldApi, LongestAcceptedDeltaReturns)
{
    EXPECT_TRUE(ProcessPhysicalWorld(world, 63.9f));
    // The earlier call left less than one step, so the sum stays just above -63.9: within the
    // bound, yet far too low for a step.
    ProcessPhysicalWorldInBackground(world, -63.9f);
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world)) << "a negative delta is owed back first";
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

// A refused call is the latest process call, and it ran no step, whatever steps ran before it.
TEST_P(WorldApiBadDelta, WaitAfterARefusedCallReportsNoStep)
{
    // Each stepping call leaves 0.01 s in the accumulator, as the cases expect.
    ProcessPhysicalWorldInBackground(world, StepLength + 0.01f);
    ASSERT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    ProcessPhysicalWorldInBackground(world, GetParam().delta);
    // The run before this one did step, so a result kept from it would wrongly read true.
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));

    ASSERT_TRUE(ProcessPhysicalWorld(world, StepLength));
    EXPECT_FALSE(ProcessPhysicalWorld(world, GetParam().delta));
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));
}

TEST_F(WorldApi, WaitWithoutBackgroundRunReportsTheLatestProcessCall)
{
    EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    ASSERT_TRUE(ProcessPhysicalWorld(world, 0.02f));
    EXPECT_TRUE(WaitForPhysicsToCompleteInPhysicalWorld(world));
    // A step is longer than 0.016 s, so the 0.02 s call left under 0.004 s, and 0.001 s more is
    // not enough for another.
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
    // Read only after the wait, when the background run is over and its time has been stored.
    EXPECT_GT(PhysicalWorldGetPhysicsLatestTime(world), 0.0f);

    // The accumulator kept what the run did not step: less than one step is left.
    EXPECT_FALSE(ProcessPhysicalWorld(world, 0.0f));
}

TEST_F(WorldApi, AverageTimeIsTheMeanOfTheLastThirtyUpdates)
{
    std::vector<float> latest;
    // Brings the sum to exactly one step length, so that each call in the loop runs one step and
    // adds one time.
    ASSERT_FALSE(ProcessPhysicalWorld(world, StepLength));
    for (int step = 0; step < 31; ++step)
    {
        ASSERT_TRUE(ProcessPhysicalWorld(world, StepLength));
        latest.push_back(PhysicalWorldGetPhysicsLatestTime(world));
        if (step == 0)
        {
            // With a single update the mean is that update's time; dividing by thirty from the
            // start would fail here.
            EXPECT_EQ(PhysicalWorldGetPhysicsAverageTime(world), latest.front());
        }
    }

    float sum = 0.0f;
    // Starts at 1 because the 31st update pushes the first out of the window of thirty.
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
    // The process id keeps test processes that run at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() / ("quilex-dump-" + std::to_string(::getpid()) + ".bin");
    {
        // The inner scope closes the stream, so all the filler is on disk before the dump opens
        // the same path.
        std::ofstream existing(path, std::ios::binary);
        existing << std::string(1 << 20, 'x');
    }

    ASSERT_TRUE(PhysicalWorldDumpPhysicsState(world, path.c_str()));
    const auto size = std::filesystem::file_size(path);
    EXPECT_GT(size, 0u);
    // A dump written over the old bytes without truncating would leave the file at its full 1 MiB.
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
    // The ignored drawing calls must leave the world able to step.
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.02f));
}

TEST_F(WorldApi, TenThousandBackgroundStepsOnOneWorkerFinish)
{
    // With one worker thread, a background run that blocked on work queued behind it would hang
    // the test.
    SetNativeExecutorThreads(1);
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 5, 0}, WorldTest::Identity, true);

    int runsThatStepped = 0;
    // Primes the accumulator with exactly one step length. This run steps nothing, and without it
    // the first of the counted runs would not step either.
    ProcessPhysicalWorldInBackground(world, StepLength);
    WaitForPhysicsToCompleteInPhysicalWorld(world);
    for (int step = 0; step < 10000; ++step)
    {
        ProcessPhysicalWorldInBackground(world, StepLength);
        // Waiting in each round keeps runs from overlapping and lets every one be counted by its
        // own result.
        runsThatStepped += WaitForPhysicsToCompleteInPhysicalWorld(world) ? 1 : 0;
    }
    EXPECT_EQ(runsThatStepped, 10000);
    EXPECT_EQ(log.CountAtLevel(3), 0);

    // The body leaves while its world still exists, since TearDown destroys the world only after
    // the test body ends.
    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    ReleaseShape(sphere);
}
