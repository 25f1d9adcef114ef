#pragma once

#include <immintrin.h>

#include <atomic>
#include <cstdint>

namespace Quilex::Physics {

/// One-byte lock for very short critical sections. Waiters spin on plain reads (with
/// the processor's pause hint) so that they do not keep the cache line exclusive.
/// Not recursive, no owner is recorded. Meets BasicLockable, for std::lock_guard.
class SpinLock
{
public:
    /// Spins until the lock is free, then takes it.
    void lock() noexcept
    {
        while (state.exchange(1, std::memory_order_acquire) != 0)
        {
            while (state.load(std::memory_order_relaxed) != 0)
                _mm_pause();
        }
    }

    /// Frees the lock; only the thread that holds it may call this.
    void unlock() noexcept { state.store(0, std::memory_order_release); }

private:
    std::atomic<uint8_t> state{0};
};

static_assert(sizeof(SpinLock) == 1, "SpinLock is one byte");

} // namespace Quilex::Physics
