#pragma once

#include "quilex_native.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the host's log callback received, from any thread.
struct ApiLog
{
    static std::vector<std::pair<std::string, int>> Messages()
    {
        std::lock_guard lock(mutex);
        return messages;
    }

    static void Receive(const char* message, int32_t length, int8_t level)
    {
        std::lock_guard lock(mutex);
        messages.emplace_back(std::string(message, static_cast<size_t>(length)), level);
    }

    // For death tests, which see only standard error.
    static void ToStderr(const char* message, int32_t length, int8_t)
    {
        std::fprintf(stderr, "%.*s\n", length, message);
    }

    static inline std::mutex mutex;
    static inline std::vector<std::pair<std::string, int>> messages;
};

enum ApiLevel : int
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
};
