/*
 * Gives each scratch block its own aligned heap allocation, so the order of frees doesn't matter
 * here; a zero-byte request yields null, which Free() accepts.
 */
#include "engine/Core/TempAllocatorMalloc.h"

namespace JPH {

void* TempAllocatorMalloc::Allocate(uint inSize)
{
    if (inSize == 0)
        return nullptr;
    void* block = AlignedAllocate(inSize, cAlignment);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void TempAllocatorMalloc::Free(void* inAddress, uint)
{
    if (inAddress != nullptr)
        AlignedFree(inAddress);
}

} // namespace JPH
