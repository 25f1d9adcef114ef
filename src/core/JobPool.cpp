#include "core/JobPool.h"

#include <bit>
#include <new>

namespace Quilex {

namespace {

constexpr uint64_t cIndexBits = 0xffffffffu;

uint32_t FirstIndex(uint64_t head) { return static_cast<uint32_t>(head & cIndexBits); }

uint64_t NextHead(uint64_t head, uint32_t first) { return ((head >> 32) + 1) << 32 | first; }

} // namespace

JobPool::~JobPool()
{
    for (int block = 0; block < blockCount; ++block)
        delete[] blocks[block].load(std::memory_order_relaxed);
}

JobPool::Chunk& JobPool::ChunkAt(uint32_t index) const
{
    // Block b holds cFirstBlockSize << b chunks and starts at index cFirstBlockSize * (2^b - 1).
    const uint32_t scaled = index / cFirstBlockSize + 1;
    const int block = std::bit_width(scaled) - 1;
    const uint32_t offset = index - cFirstBlockSize * ((1u << block) - 1);
    return blocks[block].load(std::memory_order_acquire)[offset];
}

void* JobPool::Allocate()
{
    for (;;)
    {
        if (void* chunk = Pop())
            return chunk;
        if (!Grow())
            return nullptr;
    }
}

void* JobPool::Pop()
{
    uint64_t head = freeHead.load(std::memory_order_acquire);
    while (FirstIndex(head) != 0)
    {
        Chunk& chunk = ChunkAt(FirstIndex(head) - 1);
        // The chunk may be taken and given back meanwhile; the counter in the head then
        // makes the exchange fail, and the next value read here is discarded.
        const uint32_t next = chunk.next.load(std::memory_order_relaxed);
        if (freeHead.compare_exchange_weak(head, NextHead(head, next), std::memory_order_acquire))
            return chunk.storage;
    }
    return nullptr;
}

void JobPool::Free(void* storage)
{
    Chunk& chunk = *reinterpret_cast<Chunk*>(storage);
    Push(chunk, chunk);
}

void JobPool::Push(Chunk& first, Chunk& last)
{
    uint64_t head = freeHead.load(std::memory_order_relaxed);
    do
        last.next.store(FirstIndex(head), std::memory_order_relaxed);
    while (!freeHead.compare_exchange_weak(
        head, NextHead(head, first.index + 1), std::memory_order_release, std::memory_order_relaxed));
}

bool JobPool::Grow()
{
    std::lock_guard lock(growMutex);
    // Another thread may have grown the pool, or chunks came back, while this one waited.
    if (FirstIndex(freeHead.load(std::memory_order_acquire)) != 0)
        return true;
    if (blockCount == cMaxBlocks)
        return false;
    const uint32_t size = cFirstBlockSize << blockCount;
    const uint32_t start = cFirstBlockSize * ((1u << blockCount) - 1);
    Chunk* block = new (std::nothrow) Chunk[size];
    if (block == nullptr)
        return false;
    for (uint32_t i = 0; i < size; ++i)
    {
        block[i].index = start + i;
        block[i].next.store(i + 1 < size ? start + i + 2 : 0, std::memory_order_relaxed);
    }
    blocks[blockCount].store(block, std::memory_order_release);
    ++blockCount;
    Push(block[0], block[size - 1]);
    return true;
}

} // namespace Quilex
