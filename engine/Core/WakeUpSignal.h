#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace JPH {

/// Lets threads sleep until another thread has work for them. A thread first polls for work
/// a moment, which costs the wakers nothing; then it announces that it sleeps and looks for
/// work a last time, and a waker claims an announced sleeper before it hands out a wake-up,
/// so a wake-up is never lost between that look and the sleep, and waking costs one atomic
/// read while nobody sleeps.
class WakeUpSignal
{
public:
    /// Sleeps until woken or until the timeout has passed, unless inHasWork() finds work.
    template <class HasWork>
    void Sleep(const HasWork& inHasWork, std::chrono::nanoseconds inTimeout)
    {
        if (PollForWork(inHasWork))
            return;
        Announce();
        if (inHasWork())
            Withdraw();
        else if (!AcquireWakeUp(inTimeout))
            Withdraw();
    }

    /// Sleeps until woken, unless inHasWork() finds work.
    template <class HasWork>
    void Sleep(const HasWork& inHasWork)
    {
        if (PollForWork(inHasWork))
            return;
        Announce();
        if (inHasWork())
            Withdraw();
        else
            AcquireWakeUp();
    }

    /// Wakes one sleeping thread, if one sleeps.
    void WakeOne();
    /// Wakes every sleeping thread.
    void WakeAll();

private:
    static constexpr int cCacheLine = 64;
    /// About 10 to 50 microseconds in all, depending on the processor's pause; a look now
    /// and then, so that the pollers seldom take the cache line of the work from the wakers.
    static constexpr int cPollRounds = 250;
    static constexpr int cPausesPerRound = 8;

    /// Work often follows soon: looking for it a moment without leaving the processor saves
    /// the waker a system call and this thread a trip through the kernel.
    template <class HasWork>
    static bool PollForWork(const HasWork& inHasWork)
    {
        for (int round = 0; round < cPollRounds; ++round)
        {
            if (inHasWork())
                return true;
            for (int pause = 0; pause < cPausesPerRound; ++pause)
                Pause();
        }
        return false;
    }

    static void Pause();
    void Announce();
    /// Ends a sleep that no waker ended; takes the wake-up of a waker that claimed it meanwhile.
    void Withdraw();
    bool AcquireWakeUp(std::chrono::nanoseconds inTimeout);
    void AcquireWakeUp();
    /// Sleeps in the kernel while no wake-up is available (inTimeout null: without limit).
    void FutexSleep(const struct timespec* inTimeout);
    void HandOut(int32_t inCount);

    /// Each counter has a cache line of its own: sleepers and wakers write different ones.
    /// Announced sleepers that no waker has claimed yet.
    alignas(cCacheLine) std::atomic<int32_t> mSleepers{0};
    /// Wake-ups handed out and not yet taken; the futex word the sleepers wait on.
    alignas(cCacheLine) std::atomic<int32_t> mWakeUps{0};
    /// Sleepers inside the kernel; a waker that sees none makes no system call.
    alignas(cCacheLine) std::atomic<int32_t> mKernelSleepers{0};
};

} // namespace JPH
