#include "engine/Core/WakeUpSignal.h"

#include <immintrin.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace JPH {

namespace {

int32_t* FutexWord(std::atomic<int32_t>& inValue)
{
    static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));
    return reinterpret_cast<int32_t*>(&inValue);
}

// Sleeps while the word holds inExpected, at most inTimeout on the monotonic clock (null: no limit).
void FutexWait(std::atomic<int32_t>& inWord, int32_t inExpected, const timespec* inTimeout)
{
    syscall(SYS_futex, FutexWord(inWord), FUTEX_WAIT_PRIVATE, inExpected, inTimeout, nullptr, 0);
}

timespec ToTimespec(std::chrono::nanoseconds inDuration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(inDuration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((inDuration - seconds).count())};
}

void FutexWake(std::atomic<int32_t>& inWord, int32_t inCount)
{
    syscall(SYS_futex, FutexWord(inWord), FUTEX_WAKE_PRIVATE, inCount, nullptr, nullptr, 0);
}

// Takes one wake-up when there is one.
bool TryTake(std::atomic<int32_t>& ioWakeUps)
{
    int32_t available = ioWakeUps.load(std::memory_order_relaxed);
    while (available > 0)
        if (ioWakeUps.compare_exchange_weak(
                available, available - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    return false;
}

} // namespace

void WakeUpSignal::Announce()
{
    mSleepers.fetch_add(1, std::memory_order_seq_cst);
    // Pairs with the fence of the wakers: either this thread's look for work sees their
    // work, or they see this sleeper.
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void WakeUpSignal::Withdraw()
{
    int32_t sleepers = mSleepers.load(std::memory_order_relaxed);
    while (sleepers > 0)
        if (mSleepers.compare_exchange_weak(sleepers, sleepers - 1, std::memory_order_relaxed))
            return;
    // Every announced sleeper has been claimed, this one too: its wake-up is on its way.
    AcquireWakeUp();
}

void WakeUpSignal::Pause() { _mm_pause(); }

void WakeUpSignal::FutexSleep(const timespec* inTimeout)
{
    mKernelSleepers.fetch_add(1, std::memory_order_seq_cst);
    // The kernel sleeps only while no wake-up is available; a waker that handed one out
    // before the count above was visible finds it there.
    FutexWait(mWakeUps, 0, inTimeout);
    mKernelSleepers.fetch_sub(1, std::memory_order_relaxed);
}

bool WakeUpSignal::AcquireWakeUp(std::chrono::nanoseconds inTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + inTimeout;
    for (;;)
    {
        if (TryTake(mWakeUps))
            return true;
        const auto remaining = deadline - std::chrono::steady_clock::now();
        if (remaining <= std::chrono::nanoseconds::zero())
            return false;
        const timespec timeout = ToTimespec(remaining);
        FutexSleep(&timeout);
    }
}

void WakeUpSignal::AcquireWakeUp()
{
    while (!TryTake(mWakeUps))
        FutexSleep(nullptr);
}

void WakeUpSignal::HandOut(int32_t inCount)
{
    mWakeUps.fetch_add(inCount, std::memory_order_seq_cst);
    if (mKernelSleepers.load(std::memory_order_seq_cst) > 0)
        FutexWake(mWakeUps, inCount);
}

void WakeUpSignal::WakeOne()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t sleepers = mSleepers.load(std::memory_order_relaxed);
    while (sleepers > 0)
        if (mSleepers.compare_exchange_weak(sleepers, sleepers - 1, std::memory_order_relaxed))
        {
            HandOut(1);
            return;
        }
}

void WakeUpSignal::WakeAll()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (mSleepers.load(std::memory_order_relaxed) == 0)
        return;
    const int32_t sleepers = mSleepers.exchange(0, std::memory_order_relaxed);
    if (sleepers > 0)
        HandOut(sleepers);
}

} // namespace JPH
