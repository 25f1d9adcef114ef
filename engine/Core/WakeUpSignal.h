#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace JPH {

// Lets threads sleep until another thread has work for them. A thread announces that it
// sleeps before it looks for work a last time, and a waker claims an announced sleeper
// before it hands out a wake-up, so a wake-up is never lost between that look and the
// sleep, and waking costs one atomic read while nobody sleeps.
class WakeUpSignal
{
public:
    // Sleeps until woken or until the timeout has passed, unless inHasWork(), asked after
    // the sleep was announced, finds work.
    template <class HasWork>
    void Sleep(const HasWork& inHasWork, std::chrono::nanoseconds inTimeout)
    {
        Announce();
        if (inHasWork())
        {
            Withdraw();
            return;
        }
        if (!AcquireWakeUp(inTimeout))
            Withdraw();
    }

    // Wakes one sleeping thread, if one sleeps.
    void WakeOne();
    // Wakes every sleeping thread.
    void WakeAll();

private:
    void Announce();
    // Ends a sleep that no waker ended; takes the wake-up of a waker that claimed it meanwhile.
    void Withdraw();
    bool AcquireWakeUp(std::chrono::nanoseconds inTimeout);
    void HandOut(int32_t inCount);

    // Announced sleepers that no waker has claimed yet.
    std::atomic<int32_t> mSleepers{0};
    // Wake-ups handed out and not yet taken; the futex word the sleepers wait on.
    std::atomic<int32_t> mWakeUps{0};
};

} // namespace JPH
