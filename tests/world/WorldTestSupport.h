/*
 * Captures the library's log and reads body state for the world tests. LogCapture installs a
 * static callback that the library calls with each message; the callback finds the live capture
 * through one static pointer, appends under a mutex and wakes waiters. Since there is one pointer,
 * one capture should exist at a time, built before the calls whose messages matter. The read
 * helpers wrap the exports that write through output pointers, so that a test can use position,
 * rotation or velocity as a value.
 */
#pragma once

#include "quilex_native.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace WorldTest {

// Starts the library and collects every message from level 0 up, from any thread.
class LogCapture
{
public:
    struct Message
    {
        std::string text;
        int8_t level;
    };

    LogCapture()
    {
        InitQuilexLibrary();
        // Set before the callback is registered, because Receive drops a message while the pointer
        // is null.
        Instance() = this;
        SetLogForwardingCallback(&Receive);
        SetLogLevel(0);
    }

    ~LogCapture()
    {
        // The callback goes first, so that later messages are not sent toward an object that is
        // being destroyed.
        SetLogForwardingCallback(nullptr);
        Instance() = nullptr;
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Text and level must both match exactly: the same text at another level is not counted.
    int Count(const std::string& text, int8_t level = 3) const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
            [&](const Message& message) { return message.text == text && message.level == level; }));
    }

    int CountAtLevel(int8_t level) const
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(
            messages.begin(), messages.end(), [&](const Message& message) { return message.level == level; }));
    }

    // Returns a copy, so the caller can walk it without the lock while other threads still add
    // messages.
    std::vector<Message> Messages() const
    {
        std::lock_guard lock(mutex);
        return messages;
    }

    void Clear()
    {
        std::lock_guard lock(mutex);
        messages.clear();
    }

    // Waits until the message has arrived once, at most the given time; true when it did.
    bool WaitFor(const std::string& text, int8_t level = 3, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so a message that came earlier returns true at
        // once, and a spurious wake only repeats the test.
        return arrived.wait_for(lock, limit, [&] {
            return std::any_of(messages.begin(), messages.end(),
                [&](const Message& message) { return message.text == text && message.level == level; });
        });
    }

private:
    static LogCapture*& Instance()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }

    static void Receive(const char* message, int32_t length, int8_t level)
    {
        if (LogCapture* capture = Instance())
        {
            {
                // The inner block ends the lock before the notify, so a woken waiter does not run
                // straight into a held mutex.
                std::lock_guard lock(capture->mutex);
                capture->messages.push_back({std::string(message, static_cast<size_t>(length)), level});
            }
            capture->arrived.notify_all();
        }
    }

    // Mutable because the const readers lock it too.
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Message> messages;
};

inline constexpr JQuat Identity{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr float StepLength = 1.0f / 60.0f;

// A body's state as the host reads it back.
struct BodyTransform
{
    JVec3 position;
    JQuat rotation;
};

struct BodyVelocity
{
    JVecF3 linear;
    JVecF3 angular;
};

inline BodyTransform ReadTransform(PhysicalWorld* world, PhysicsBody* body)
{
    BodyTransform transform;
    ReadPhysicsBodyTransform(world, body, &transform.position, &transform.rotation);
    return transform;
}

inline BodyVelocity ReadVelocities(PhysicalWorld* world, PhysicsBody* body)
{
    BodyVelocity velocity;
    ReadPhysicsBodyVelocity(world, body, &velocity.linear, &velocity.angular);
    return velocity;
}

inline JVec3 ReadPosition(PhysicalWorld* world, PhysicsBody* body) { return ReadTransform(world, body).position; }
inline JQuat ReadRotation(PhysicalWorld* world, PhysicsBody* body) { return ReadTransform(world, body).rotation; }
inline JVecF3 ReadVelocity(PhysicalWorld* world, PhysicsBody* body) { return ReadVelocities(world, body).linear; }
inline JVecF3 ReadAngularVelocity(PhysicalWorld* world, PhysicsBody* body)
{
    return ReadVelocities(world, body).angular;
}

} // namespace WorldTest
