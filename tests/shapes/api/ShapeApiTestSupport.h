/*
 * Gathers log messages in one static list that the helpers search by text and level. Messages
 * arrive through Collect, a plain function without access to a test object, which is why the list
 * is static and has to be emptied for each test. HoldsShape adds to the list itself, so the order
 * of counts and queries matters.
 */
#pragma once

#include "quilex_native.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Starts the library for one test and collects what it logs through the host callback.
class ShapeApiTest : public testing::Test
{
protected:
    static constexpr int8_t cWarning = 2;
    static constexpr int8_t cError = 3;
    static constexpr const char* cNoShapeMessage = "Cannot get sub-shape from shape wrapper with no shape";

    void SetUp() override
    {
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_EQ(InitQuilexLibrary(), 0);
        Messages().clear();
        SetLogForwardingCallback(&Collect);
        SetLogLevel(0);
    }

    void TearDown() override
    {
        SetLogForwardingCallback(nullptr);
        ShutdownQuilexLibrary();
    }

    static std::vector<std::pair<std::string, int8_t>>& Messages()
    {
        static std::vector<std::pair<std::string, int8_t>> messages;
        return messages;
    }

    static int Count(const std::string& message, int8_t level)
    {
        int count = 0;
        for (const auto& [text, textLevel] : Messages())
            if (text == message && textLevel == level)
                ++count;
        return count;
    }

    static int CountAtLevel(int8_t level)
    {
        int count = 0;
        for (const auto& entry : Messages())
            if (entry.second == level)
                ++count;
        return count;
    }

    // Whether a handle holds a shape, seen through the sub-shape query's complaint.
    static bool HoldsShape(ShapeWrapper* shape)
    {
        // Each query of an empty handle leaves one more Error behind, so tests that count Errors
        // must do so before calling this or take a new baseline after it.
        const int before = Count(cNoShapeMessage, cError);
        ShapeGetSubShapeIndex(shape, 0);
        return Count(cNoShapeMessage, cError) == before;
    }

    static SubShapeDefinition Record(
        ShapeWrapper* shape, JVecF3 position, JQuat rotation = JQuat{0, 0, 0, 1}, uint32_t userData = 0)
    {
        return SubShapeDefinition{rotation, position, userData, shape};
    }

private:
    static void Collect(const char* message, int32_t length, int8_t level)
    {
        // The text is copied by its given length, so it does not depend on a terminator or outlive
        // the callback as a pointer.
        Messages().emplace_back(std::string(message, size_t(length)), level);
    }
};
