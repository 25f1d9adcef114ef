#pragma once

#include "engine/Core/Memory.h"
#include "engine/Math/MathTypes.h"

namespace JPH {

/// Scratch memory for the duration of one operation; blocks are given back in the
/// reverse order of their allocation, with the size they were asked for.
class TempAllocator
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// Alignment of every block, in bytes (enough for double-precision vectors).
    static constexpr uint cAlignment = 32;

    /// Owners delete allocators through this base.
    virtual ~TempAllocator() = default;
    /// A block of inSize bytes; null for size 0. Not thread-safe: each thread or
    /// operation uses an allocator of its own.
    virtual void* Allocate(uint inSize) = 0;
    /// Gives back a block with the size it was asked for; null is ignored.
    virtual void Free(void* inAddress, uint inSize) = 0;
};

} // namespace JPH
