#pragma once

// Lets a test wait, without a timed sleep, until another thread of the process blocks
// (waits on a lock, a semaphore or a join), as the kernel reports it.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace ThreadState {

// The calling thread's id, to hand to the thread that waits for it to block.
inline pid_t CurrentThreadId() { return gettid(); }

// True while the thread is blocked in the kernel (state S: sleeping, interruptible).
inline bool IsBlocked(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    const std::string line{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    // The state follows the command name, which is in parentheses and may hold spaces.
    const auto nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
}

// Number of threads the process has now; threads that have ended are not counted, joined or not.
inline int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Returns once the thread has blocked.
inline void WaitUntilBlocked(pid_t thread)
{
    while (!IsBlocked(thread))
        std::this_thread::yield();
}

} // namespace ThreadState
