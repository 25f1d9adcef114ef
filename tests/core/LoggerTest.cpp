/*
 * Checks which messages the logger lets through, where they go and when standard output is
 * flushed, and how PhysicsTrace formats and cuts its text. Console tests redirect file descriptor
 * 1 into a pipe for the length of a scope and compare the text after it; the others read a
 * LogCapture. The logger and its minimum level are shared by the tests of one process, so the
 * order of tests matters to the one that checks the default level.
 */
#include "core/Logger.h"

#include "LogCapture.h"
#include "core/PhysicsTrace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using Quilex::Logger;
using Quilex::LogLevel;
using Quilex::PhysicsTrace;

namespace {

// Sends standard output into a pipe with full buffering, so that a test sees only what
// the logger wrote and flushed.
class CapturedStdout
{
public:
    CapturedStdout()
    {
        // Text buffered earlier must go to the real output, or it would turn up in the pipe.
        std::fflush(stdout);
        savedStdout = dup(STDOUT_FILENO);
        EXPECT_EQ(pipe(pipeEnds), 0);
        // The write end stays open for the whole capture, so an empty pipe never reports end of
        // file. Without O_NONBLOCK the last read in Flushed would wait forever; with it, read
        // returns -1 and the loop ends.
        fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
        // Nothing drains the pipe while a test writes, so the output of one capture has to fit in
        // it.
        dup2(pipeEnds[1], STDOUT_FILENO);
        // The buffer stays stdout's after the capture ends, so it must outlive the test.
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof(buffer));
    }

    ~CapturedStdout()
    {
        // Flushing comes before the descriptor is restored, so leftover text goes into the pipe
        // and not to the real output.
        std::fflush(stdout);
        dup2(savedStdout, STDOUT_FILENO);
        close(savedStdout);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }

    // What has reached the pipe so far.
    std::string Flushed()
    {
        // Text is added to what earlier calls read, so each call returns everything since the
        // capture began.
        char chunk[4096];
        ssize_t count;
        while ((count = read(pipeEnds[0], chunk, sizeof(chunk))) > 0)
            received.append(chunk, static_cast<size_t>(count));
        return received;
    }

private:
    int savedStdout = -1;
    int pipeEnds[2] = {-1, -1};
    std::string received;
};

} // namespace

// Standard output is checked after it is restored, so that failures are readable.
TEST(Logger, ConsoleWritesLineBreaksAndFlushesFromErrorOn)
{
    Logger& logger = Logger::Get();
    std::vector<bool> leftInBuffer;
    std::string written;
    {
        CapturedStdout console;
        logger.Log("info line", LogLevel::Info);
        // __fpending counts the bytes still waiting in stdout's buffer, so above zero means the
        // logger has not flushed.
        leftInBuffer.push_back(__fpending(stdout) > 0);
        logger.Log("warning line", LogLevel::Warning);
        leftInBuffer.push_back(__fpending(stdout) > 0);
        logger.Log("error line", LogLevel::Error);
        leftInBuffer.push_back(__fpending(stdout) > 0);
        // A Write message gets no line break, yet it is flushed.
        logger.Log("no break", LogLevel::Write);
        leftInBuffer.push_back(__fpending(stdout) > 0);
        written = console.Flushed();
    }
    EXPECT_EQ(leftInBuffer, (std::vector<bool>{true, true, false, false}))
        << "Info and Warning are left in the buffer, Error and Write flush";
    EXPECT_EQ(written, "info line\nwarning line\nerror line\nno break");
}

TEST(Logger, DefaultMinimumLevelDropsDebugOnly)
{
    Logger& logger = Logger::Get();
    // Holds only while nothing in this process has changed the minimum level.
    EXPECT_EQ(logger.GetMinimumLevel(), LogLevel::Info);
    std::string seen;
    {
        CapturedStdout console;
        logger.Log("debug", LogLevel::Debug);
        logger.Log("info", LogLevel::Info);
        // Info alone would stay in the buffer, so a Write message pushes it into the pipe before
        // Flushed reads.
        logger.Log("flush", LogLevel::Write);
        seen = console.Flushed();
    }
    EXPECT_EQ(seen, "info\nflush");
}

// Negative minimums show the signedness: -1 lies below Debug and lets it pass, while as an
// unsigned byte it would be 255 and drop it. A minimum of 5 drops even Write.
TEST(Logger, LevelsAreComparedAsSignedBytes)
{
    Logger& logger = Logger::Get();
    LogCapture capture;
    struct Case
    {
        LogLevel minimum;
        LogLevel level;
        bool passes;
    };
    const Case cases[] = {
        {LogLevel::Info, LogLevel::Debug, false},
        {LogLevel::Info, LogLevel::Info, true},
        {LogLevel::Write, LogLevel::Error, false},
        {LogLevel::Write, LogLevel::Write, true},
        {static_cast<LogLevel>(-1), LogLevel::Debug, true},
        {static_cast<LogLevel>(-128), LogLevel::Debug, true},
        {static_cast<LogLevel>(5), LogLevel::Write, false},
    };
    int index = 0;
    for (const Case& testCase : cases)
    {
        logger.SetMinimumLevel(testCase.minimum);
        // Each case has its own text, so Contains cannot match a message from an earlier case.
        const std::string message = "case " + std::to_string(index++);
        logger.Log(message, testCase.level);
        EXPECT_EQ(capture.Contains(message, testCase.level), testCase.passes) << message;
    }
}

TEST(Logger, OverrideGetsTheMessageUnchangedAndConsoleNothing)
{
    Logger& logger = Logger::Get();
    std::vector<std::pair<std::string, LogLevel>> forwarded;
    std::string console;
    {
        CapturedStdout captured;
        {
            LogCapture capture(LogLevel::Info);
            // The explicit length of 7 keeps the zero byte and the text after it; a plain literal
            // would end at "abc".
            logger.Log(std::string_view("abc\0def", 7), LogLevel::Warning);
            logger.Log("written", LogLevel::Write);
            forwarded = capture.Messages();
        }
        // The capture removed its target: the console is back.
        logger.Log("console again", LogLevel::Error);
        // The last message was an Error, which flushes, so it can be read here. Had the override
        // let anything through to the console, it would stand in front of it.
        console = captured.Flushed();
    }
    const std::vector<std::pair<std::string, LogLevel>> expected = {
        {std::string("abc\0def", 7), LogLevel::Warning},
        {"written", LogLevel::Write},
    };
    EXPECT_EQ(forwarded, expected);
    EXPECT_EQ(console, "console again\n");
}

TEST(PhysicsTrace, LogsPrefixAndFormattedTextAtInfo)
{
    LogCapture capture(LogLevel::Info);
    PhysicsTrace("%s has %d bodies", "world", 12);
    EXPECT_TRUE(capture.Contains("[Jolt:Trace] world has 12 bodies", LogLevel::Info));
}

TEST(PhysicsTrace, CutsLongTextSoThatTheLineHas1023Characters)
{
    LogCapture capture(LogLevel::Info);
    const std::string longText(5000, 'x');
    PhysicsTrace("%s", longText.c_str());
    // The prefix "[Jolt:Trace] " takes 13 characters, so 1023 - 13 = 1010 is the longest text that
    // is kept whole.
    const std::string exactFit(1023 - 13, 'y');
    PhysicsTrace("%s", exactFit.c_str());

    const auto messages = capture.Messages();
    // An assertion that stops the test, because the lines below index both messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, "[Jolt:Trace] " + std::string(1010, 'x'));
    EXPECT_EQ(messages[1].first.size(), 1023u);
    EXPECT_EQ(messages[1].first, "[Jolt:Trace] " + exactFit);
}

TEST(PhysicsTrace, IsDroppedBelowInfo)
{
    // Traces are logged at Info, so a minimum of Warning drops them.
    LogCapture capture(LogLevel::Warning);
    PhysicsTrace("dropped");
    EXPECT_TRUE(capture.Messages().empty());
}
