#pragma once

#include <immintrin.h>

#include <thread>

namespace JPH {

/// Waiting for another thread's progress in a tight loop: the pause instruction for a while,
/// then yielding the core, so that a preempted thread that others wait for gets to run.
class SpinWait
{
public:
    void Wait()
    {
        if (mSpins < cSpinsBeforeYield)
        {
            ++mSpins;
            _mm_pause();
        }
        else
            std::this_thread::yield();
    }

    /// After progress: the next wait starts spinning again.
    void Reset() { mSpins = 0; }

private:
    /// Yielding early lets the waiters fall behind the next phase of a split island.
    static constexpr int cSpinsBeforeYield = 2048;
    int mSpins = 0;
};

} // namespace JPH
