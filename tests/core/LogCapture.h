/*
 * Takes over the shared logger's output while it lives and keeps each message with its level, in
 * arrival order, behind a mutex. Tests read the list back as a copy or by exact match.
 */
#pragma once

#include "core/Logger.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Collects every message that reaches the logger's target, from any thread.
class LogCapture
{
public:
    explicit LogCapture(Quilex::LogLevel minimumLevel = Quilex::LogLevel::Debug)
    {
        Quilex::Logger& logger = Quilex::Logger::Get();
        logger.SetMinimumLevel(minimumLevel);
        logger.SetLogTargetOverride([this](std::string_view message, Quilex::LogLevel level) {
            std::lock_guard lock(mutex);
            messages.emplace_back(std::string(message), level);
        });
    }

    // An empty function ends the override, so the logger no longer calls a lambda that holds this
    // object's address. The minimum level stays as last set.
    ~LogCapture() { Quilex::Logger::Get().SetLogTargetOverride({}); }

    std::vector<std::pair<std::string, Quilex::LogLevel>> Messages()
    {
        std::lock_guard lock(mutex);
        return messages;
    }

    bool Contains(const std::string& message, Quilex::LogLevel level)
    {
        std::lock_guard lock(mutex);
        for (const auto& [text, textLevel] : messages)
            if (text == message && textLevel == level)
                return true;
        return false;
    }

private:
    std::mutex mutex;
    std::vector<std::pair<std::string, Quilex::LogLevel>> messages;
};
