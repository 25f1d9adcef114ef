#pragma once

#include "engine/Core/TempAllocator.h"

namespace JPH {

/// Takes every block from the heap; for short operations that have no stack of their own.
class TempAllocatorMalloc final : public TempAllocator
{
public:
    /// A block of inSize bytes aligned to cAlignment from the aligned hook; null for
    /// size 0, std::bad_alloc when the heap is exhausted.
    void* Allocate(uint inSize) override;
    /// Frees a block from Allocate; the size is not needed.
    void Free(void* inAddress, uint inSize) override;
};

} // namespace JPH
