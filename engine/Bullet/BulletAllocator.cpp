/*
 * Routes Bullet's heap through the engine's Allocate and Free, turning a null block into
 * std::bad_alloc and counting it in one process-wide atomic.
 */
#include "engine/Bullet/BulletAllocator.h"

#include "engine/Core/Memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <mutex>
#include <new>

namespace JPH {

namespace {

std::atomic<uint64_t> sFailures{0};

// Bullet aligns its blocks itself inside what this gives, so plain blocks are enough.
void* AllocateForBullet(size_t inSize)
{
    void* block = Allocate(inSize);
    if (block == nullptr)
    {
        // Counted before the throw, so whoever catches the exception already sees the new count.
        BulletAllocator::CountFailure();
        throw std::bad_alloc();
    }
    return block;
}

void FreeForBullet(void* inBlock) { Free(inBlock); }

} // namespace

void BulletAllocator::Install()
{
    static std::once_flag installed;
    // Threads that race here wait until the first has set the hook.
    std::call_once(installed, [] { btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet); });
}

uint64_t BulletAllocator::GetFailureCount() { return sFailures.load(std::memory_order_acquire); }

void BulletAllocator::CountFailure() { sFailures.fetch_add(1, std::memory_order_acq_rel); }

} // namespace JPH
