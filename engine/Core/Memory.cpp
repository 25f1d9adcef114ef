/*
 * Supplies the C heap functions that the allocation hooks start with, and a way to put them back.
 */
#include "engine/Core/Memory.h"

#include <cstdlib>

namespace JPH {

namespace {

void* DefaultAllocate(size_t inSize) { return std::malloc(inSize); }

void DefaultFree(void* inBlock) { std::free(inBlock); }

void* DefaultAlignedAllocate(size_t inSize, size_t inAlignment)
{
    // posix_memalign wants a power of two that is a multiple of the pointer size.
    if (inAlignment < sizeof(void*))
        inAlignment = sizeof(void*);
    void* block = nullptr;
    // Failure is reported by the return code, and becomes null like a failed malloc.
    return posix_memalign(&block, inAlignment, inSize) == 0 ? block : nullptr;
}

void DefaultAlignedFree(void* inBlock) { std::free(inBlock); }

} // namespace

AllocateFunction Allocate = DefaultAllocate;
FreeFunction Free = DefaultFree;
AlignedAllocateFunction AlignedAllocate = DefaultAlignedAllocate;
AlignedFreeFunction AlignedFree = DefaultAlignedFree;

void RegisterDefaultAllocator()
{
    // These are plain writes without synchronisation, so no other thread may be allocating
    // meanwhile. Blocks from other hooks must be freed beforehand, or they would end up in
    // std::free.
    Allocate = DefaultAllocate;
    Free = DefaultFree;
    AlignedAllocate = DefaultAlignedAllocate;
    AlignedFree = DefaultAlignedFree;
}

} // namespace JPH
