// The guard of the C exports: an exception becomes the export's neutral result and one
// Error message naming the export; the checks refuse with a message naming the export and
// the value.
#include "api/ExportGuard.h"

#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

using Quilex::Api::ExportGuard;
using WorldTest::LogCapture;

namespace {
constexpr int8_t ErrorLevel = 3;

class ExportGuardTest : public ::testing::Test
{
protected:
    // The one Error message logged since the last call, or a note that there was not one.
    std::string OnlyError()
    {
        // Reading and then clearing lets one test check several guarded calls in a row, each
        // against its own message only.
        const auto messages = log.Messages();
        log.Clear();
        // The failure comes back as text instead of an assertion, so the caller's comparison shows
        // it next to the expected message. A single message of another level also ends here.
        if (messages.size() != 1 || messages[0].level != ErrorLevel)
            return "expected one Error message, got " + std::to_string(messages.size()) + " messages";
        return messages[0].text;
    }

    // Members are built in the order of declaration, so the capture is in place before the guard
    // exists and is destroyed after it.
    LogCapture log;
    const ExportGuard guard{"SomeExport"};
};

[[noreturn]] void ThrowBadAlloc() { throw std::bad_alloc(); }

[[noreturn]] void ThrowRuntimeError() { throw std::runtime_error("the pool is gone"); }

// An int has no what(), so this takes the path for exceptions that do not derive from
// std::exception.
[[noreturn]] void ThrowNonException() { throw 42; }
} // namespace

TEST_F(ExportGuardTest, ExceptionsGiveTheNeutralResultAndOneErrorNamingTheExport)
{
    struct Case
    {
        const char* name;
        void (*thrower)();
        const char* message;
    };
    // The text of bad_alloc comes from its what(), which the standard leaves to the library, so
    // the first row depends on the library in use.
    const Case cases[] = {
        {"bad_alloc", &ThrowBadAlloc, "SomeExport failed: std::bad_alloc"},
        {"runtime_error", &ThrowRuntimeError, "SomeExport failed: the pool is gone"},
        {"a thrown int", &ThrowNonException, "SomeExport failed: unknown exception"},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int dummy = 0;
        // The work would return a non-null pointer, and below true, 5 and a non-zero vector, so a
        // neutral result can only come from the guard.
        EXPECT_EQ(guard.Run([&]() -> int* {
            c.thrower();
            return &dummy;
        }),
            nullptr);
        EXPECT_EQ(OnlyError(), c.message);
        EXPECT_FALSE(guard.Run([&] {
            c.thrower();
            return true;
        }));
        EXPECT_EQ(OnlyError(), c.message);
        EXPECT_EQ(guard.Run([&] {
            c.thrower();
            return 5;
        }),
            0);
        EXPECT_EQ(OnlyError(), c.message);
        const JVecF3 vector = guard.Run([&] {
            c.thrower();
            return JVecF3{1.0f, 2.0f, 3.0f};
        });
        EXPECT_EQ(vector.x, 0.0f);
        EXPECT_EQ(vector.y, 0.0f);
        EXPECT_EQ(vector.z, 0.0f);
        EXPECT_EQ(OnlyError(), c.message);
        bool after = false;
        // Work without a result has no neutral value to compare, so the flag shows that it stopped
        // at the throw and that the exception did not leave Run.
        guard.Run([&] {
            c.thrower();
            after = true;
        });
        EXPECT_FALSE(after);
        EXPECT_EQ(OnlyError(), c.message);
    }
}

TEST_F(ExportGuardTest, WorkThatDoesNotThrowKeepsItsResultAndLogsNothing)
{
    int value = 0;
    EXPECT_EQ(guard.Run([&] { return &value; }), &value);
    EXPECT_EQ(guard.Run([] { return 7; }), 7);
    guard.Run([&] { value = 3; });
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ExportGuardTest, ChecksNameTheExportTheArgumentAndTheValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    EXPECT_FALSE(guard.Present(nullptr, "world"));
    EXPECT_EQ(OnlyError(), "SomeExport refused a null world");
    // One bad component is enough, and the message still prints the whole vector. Without a second
    // argument the value is called "position".
    EXPECT_FALSE(guard.Position(JVec3{1.0, std::numeric_limits<double>::quiet_NaN(), 0.0}));
    EXPECT_EQ(OnlyError(), "SomeExport refused position (1, nan, 0): not finite");
    // The number is finite, so it is the distance limit that refuses it: 2e15 is more than 1e15 in
    // size.
    EXPECT_FALSE(guard.Position(JVec3{0.0, 0.0, -2e15}, "start"));
    EXPECT_EQ(OnlyError(), "SomeExport refused start (0, 0, -2e+15): beyond 1e+15 m from the origin");
    EXPECT_FALSE(guard.Rotation(JQuat{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(OnlyError(), "SomeExport refused rotation (0, 0, 0, 0): shorter than 1e-06");
    // A NaN makes the length NaN as well, which compares false with any minimum, so the message
    // must come from the finiteness check and not from the length check.
    EXPECT_FALSE(guard.Rotation(JQuat{nan, 0.0f, 0.0f, 1.0f}, "target rotation"));
    EXPECT_EQ(OnlyError(), "SomeExport refused target rotation (nan, 0, 0, 1): not finite");
    EXPECT_FALSE(guard.Finite(JVecF3{inf, 0.0f, 0.0f}, "velocity"));
    EXPECT_EQ(OnlyError(), "SomeExport refused velocity (inf, 0, 0): not finite");
    EXPECT_FALSE(guard.Finite(-inf, "linear damping"));
    EXPECT_EQ(OnlyError(), "SomeExport refused linear damping -inf: not finite");
    // The smallest denormal is finite, but dividing 1 by it gives about 7e44, beyond the float
    // maximum of about 3.4e38.
    EXPECT_FALSE(guard.Rate(std::numeric_limits<float>::denorm_min(), "rotation rate"));
    EXPECT_EQ(OnlyError(), "SomeExport refused rotation rate 1.4013e-45: not a finite normal number");
}

TEST_F(ExportGuardTest, ValuesAtTheLimitsPass)
{
    int value = 0;
    EXPECT_TRUE(guard.Present(&value, "world"));
    // The limit holds for each coordinate and includes 1e15 itself: the length of this vector is
    // about 1.41e15, yet it passes.
    EXPECT_TRUE(guard.Position(JVec3{1e15, -1e15, 0.0}));
    EXPECT_TRUE(guard.Rotation(JQuat{2e-6f, 0.0f, 0.0f, 0.0f}));
    // A rotation need not have unit length, only one above the minimum.
    EXPECT_TRUE(guard.Rotation(JQuat{0.0f, 0.0f, 0.0f, 2.0f}));
    // Squaring 3e38 overflows a float, so finiteness has to be judged by component and not by a
    // float length.
    EXPECT_TRUE(guard.Finite(JVecF3{3e38f, -3e38f, 0.0f}, "velocity"));
    // Zero and negative rates are for the operation to refuse with its own message.
    EXPECT_TRUE(guard.Rate(0.0f, "rotation rate"));
    EXPECT_TRUE(guard.Rate(-std::numeric_limits<float>::infinity(), "rotation rate"));
    // The smallest normal float, about 1.18e-38, is the lowest positive rate that passes.
    EXPECT_TRUE(guard.Rate(std::numeric_limits<float>::min(), "rotation rate"));
    EXPECT_TRUE(log.Messages().empty());
}
