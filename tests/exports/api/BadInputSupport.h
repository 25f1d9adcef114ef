#pragma once

#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace BadInput {

inline constexpr int8_t ErrorLevel = 3;
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Inf = std::numeric_limits<double>::infinity();
inline constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Inff = std::numeric_limits<float>::infinity();

// A case for every entry with every value, named "<entry> <value>": Case is an aggregate of
// the name, the entry and the value, in that order.
template <class Case, class Entries, class Values>
std::vector<Case> EveryPairing(const Entries& entries, const Values& values)
{
    std::vector<Case> cases;
    for (const auto& entry : entries)
        for (const auto& value : values)
            cases.push_back({std::string(entry.name) + " " + value.name, entry, value});
    return cases;
}

// A parameterised case's name with every character that a test name cannot hold as '_'.
template <class Info>
std::string ReadableName(const Info& info)
{
    std::string name = info.param.name;
    for (char& character : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(character)))
            character = '_';
    }
    return name;
}

inline bool IsFinite(JVec3 vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

inline bool IsFinite(JVecF3 vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

inline bool IsFinite(JQuat rotation)
{
    return std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
        std::isfinite(rotation.w);
}

// Whether the log holds exactly one message, at Error, and it starts with prefix.
inline ::testing::AssertionResult OneErrorStartingWith(const WorldTest::LogCapture& log, const std::string& prefix)
{
    const auto messages = log.Messages();
    if (messages.size() != 1)
        return ::testing::AssertionFailure() << messages.size() << " messages instead of one";
    if (messages[0].level != ErrorLevel || messages[0].text.rfind(prefix, 0) != 0)
        return ::testing::AssertionFailure() << "\"" << messages[0].text << "\" at level " << int(messages[0].level);
    return ::testing::AssertionSuccess();
}

} // namespace BadInput
