/*
 * Checks where log messages go and which levels pass, using a count change to 0 as a source of one
 * Debug and one Error message. Messages go to the callback set last, or to standard output when
 * there is none. The tests start the library first, because after a shutdown the same call logs a
 * different error.
 */
#include "ApiLog.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

using Messages = std::vector<std::pair<std::string, int>>;

namespace {

// Kept apart from the log in ApiLog, so a test can tell which of the two callbacks got a message.
std::vector<std::string> secondMessages;

void SecondCallback(const char* message, int32_t length, int8_t)
{
    secondMessages.emplace_back(message, static_cast<size_t>(length));
}

// Logs one message at Debug and one at Error through the exports.
void LogDebugAndError() { SetNativeExecutorThreads(0); }

} // namespace

TEST(ApiLogging, DefaultLevelDropsTheForwardingSetupMessage)
{
    SetLogForwardingCallback(ApiLog::Receive);
    EXPECT_TRUE(ApiLog::Messages().empty());
}

TEST(ApiLogging, CallbackGetsEachMessageWithItsExactLengthAndNoLineBreak)
{
    // Start-up comes before the level is lowered, so its own Debug message stays out of the
    // expected list.
    InitQuilexLibrary();
    SetLogLevel(Debug);
    SetLogForwardingCallback(ApiLog::Receive);
    testing::internal::CaptureStdout();
    LogDebugAndError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing reaches standard output";
    const Messages expected = {
        {"Native log message forwarding setup", Debug},
        {"Set native thread count: 0", Debug},
        {"Thread count can't be less than 1", Error},
    };
    EXPECT_EQ(ApiLog::Messages(), expected);
    ShutdownQuilexLibrary();
}

// A message passes when its level is at least the set one. 255 has the low byte -1, so both
// messages pass; 259 becomes 3, so only the error does; 127 is above Error and lets nothing
// through.
TEST(ApiLogging, LevelUsesTheLowByteAsASignedValue)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    struct Case
    {
        int32_t level;
        size_t messages;
    };
    // Each case logs one Debug and one Error message.
    const Case cases[] = {{0, 2}, {1, 1}, {3, 1}, {4, 0}, {255, 2}, {-1, 2}, {256, 2}, {259, 1}, {127, 0}, {-128, 2}};
    for (const Case& testCase : cases)
    {
        SetLogLevel(testCase.level);
        ApiLog::messages.clear();
        LogDebugAndError();
        EXPECT_EQ(ApiLog::Messages().size(), testCase.messages) << "level " << testCase.level;
    }
    ShutdownQuilexLibrary();
}

TEST(ApiLogging, SecondCallbackReplacesTheFirst)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    SetLogForwardingCallback(SecondCallback);
    LogDebugAndError();
    EXPECT_TRUE(ApiLog::Messages().empty());
    // One message, not two: the default level drops the Debug one.
    EXPECT_EQ(secondMessages, std::vector<std::string>{"Thread count can't be less than 1"});
    ShutdownQuilexLibrary();
}

TEST(ApiLogging, NullCallbackBringsBackStandardOutputAndMayRepeat)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    SetLogForwardingCallback(nullptr);
    SetLogForwardingCallback(nullptr);
    testing::internal::CaptureStdout();
    LogDebugAndError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Thread count can't be less than 1\n");
    EXPECT_TRUE(ApiLog::Messages().empty());
    ShutdownQuilexLibrary();
}

TEST(ApiLogging, ShutdownRemovesTheCallback)
{
    InitQuilexLibrary();
    SetLogForwardingCallback(ApiLog::Receive);
    ShutdownQuilexLibrary();
    testing::internal::CaptureStdout();
    // A count of 1 is valid, so the only error can be the refusal after shutdown.
    SetNativeExecutorThreads(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Task executor has already been shutdown\n");
    EXPECT_TRUE(ApiLog::Messages().empty());
}
