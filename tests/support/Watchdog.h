#pragma once

// Ends the process with a message when a scope has not finished in time, so that a hang
// fails its test at once instead of stopping the suite.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    Watchdog(std::chrono::seconds limit, std::string what)
        : watcher([this, limit, what = std::move(what)] {
              std::unique_lock lock(mutex);
              if (!finishedSignal.wait_for(lock, limit, [this] { return finished; }))
              {
                  std::fprintf(stderr, "Hung for %lld s: %s\n", static_cast<long long>(limit.count()), what.c_str());
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        finishedSignal.notify_one();
        watcher.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::thread watcher;
};
