/*
 * Replaces the logger's target with a lambda that appends to a list under a mutex and then wakes
 * waiting threads. The queries lock the same mutex, and the destructor takes the lambda away
 * again. The logger is one shared instance, so the newest capture is the one that receives
 * messages.
 */
#pragma once

#include "core/Logger.h"

#include <chrono>
#include <condition_variable>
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
            {
                // This lock ends before notify_all, so a woken waiter does not run into a mutex
                // that is still held.
                std::lock_guard lock(mutex);
                messages.emplace_back(std::string(message), level);
            }
            arrived.notify_all();
        });
    }

    // The target holds this object's address, so it must be gone before the members are. The
    // minimum level stays as it was last set.
    ~LogCapture() { Quilex::Logger::Get().SetLogTargetOverride({}); }

    std::vector<std::pair<std::string, Quilex::LogLevel>> Messages()
    {
        std::lock_guard lock(mutex);
        return messages;
    }

    bool Contains(const std::string& message, Quilex::LogLevel level)
    {
        std::lock_guard lock(mutex);
        return HasMessage(message, level);
    }

    // Waits until the message has arrived, at most the given time; true when it did.
    bool WaitFor(const std::string& message, Quilex::LogLevel level, std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex);
        // The list is tested before any sleep, so a message that came earlier gives true at once.
        return arrived.wait_for(lock, limit, [&] { return HasMessage(message, level); });
    }

private:
    // The caller must hold the mutex, which is not recursive: locking here again would deadlock.
    bool HasMessage(const std::string& message, Quilex::LogLevel level) const
    {
        for (const auto& [text, textLevel] : messages)
            if (text == message && textLevel == level)
                return true;
        return false;
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<std::string, Quilex::LogLevel>> messages;
};
