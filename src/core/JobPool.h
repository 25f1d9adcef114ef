#pragma once

#include "engine/Core/JobSystem.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace Quilex {

/// Storage for the engine's jobs: a lock-free list of free chunks, grown under a mutex by
/// blocks of 32, 64, 128, ... chunks that are kept until the pool is destroyed. Taking and
/// giving back a chunk is one compare-and-exchange; the list head carries a counter that
/// changes with every push and pop, so a head that was popped and pushed back meanwhile is
/// told apart. Safe to use from any thread.
class JobPool
{
public:
    /// The engine's job, whose objects the chunks hold.
    using Job = JPH::JobSystem::Job;

    /// Holds no memory until the first Allocate.
    JobPool() = default;
    /// Frees every block; all jobs must have been destroyed and given back by then.
    ~JobPool();

    /// Not copyable: handed-out chunks live in the pool's blocks.
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    /// Memory for one job, or null when the pool cannot grow; lock-free unless it must grow.
    void* Allocate();
    /// Takes back memory from Allocate whose job has been destroyed; lock-free.
    void Free(void* chunk);

private:
    struct Chunk
    {
        alignas(Job) unsigned char storage[sizeof(Job)];
        uint32_t index;
        std::atomic<uint32_t> next;
    };

    static constexpr uint32_t cFirstBlockSize = 32;
    static constexpr int cMaxBlocks = 26;

    Chunk& ChunkAt(uint32_t index) const;
    void* Pop();
    /// Links the chunks first to last and pushes them in one step.
    void Push(Chunk& first, Chunk& last);
    bool Grow();

    /// Free-list head: a change counter in the high half, 1 + the index of the first free
    /// chunk (0 for none) in the low half.
    std::atomic<uint64_t> freeHead{0};
    std::array<std::atomic<Chunk*>, cMaxBlocks> blocks{};
    std::mutex growMutex;
    int blockCount = 0;
};

} // namespace Quilex
