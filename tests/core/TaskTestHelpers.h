#pragma once

#include "core/TaskSystem.h"

#include <pthread.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

// Polls until the condition holds or the time is up; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::string CurrentThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

inline void QueueFunction(std::function<void()> function)
{
    Quilex::TaskSystem::Get().QueueTask(Quilex::TaskSystem::QueuedTask(std::move(function)));
}

// Keeps workers busy until Release; Occupy returns once a worker runs the blocking task.
class BlockedWorker
{
public:
    BlockedWorker()
    {
        std::promise<void> started;
        std::future<void> running = started.get_future();
        // The task keeps its own copy of the signal: it may still wait on it when this object is gone.
        QueueFunction([signal = releaseSignal, started = std::make_shared<std::promise<void>>(std::move(started))] {
            started->set_value();
            signal.wait();
        });
        running.wait();
    }
    ~BlockedWorker() { Release(); }

    void Release()
    {
        if (!released)
            releaser.set_value();
        released = true;
    }

private:
    std::promise<void> releaser;
    std::shared_future<void> releaseSignal = releaser.get_future().share();
    bool released = false;
};
