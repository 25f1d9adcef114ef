#pragma once

#include "engine/Core/Memory.h"
#include "engine/Math/MathTypes.h"

namespace JPH {

// Scratch memory for the duration of one operation; blocks are given back in the
// reverse order of their allocation, with the size they were asked for.
class TempAllocator
{
public:
    JPH_OVERRIDE_NEW_DELETE

    // Blocks are aligned for double-precision vectors.
    static constexpr uint cAlignment = 32;

    virtual ~TempAllocator() = default;
    virtual void* Allocate(uint inSize) = 0;
    virtual void Free(void* inAddress, uint inSize) = 0;
};

} // namespace JPH
