#pragma once

#include "engine/Core/TempAllocator.h"

namespace JPH {

// Takes every block from the heap; for short operations that have no stack of their own.
class TempAllocatorMalloc final : public TempAllocator
{
public:
    void* Allocate(uint inSize) override;
    void Free(void* inAddress, uint inSize) override;
};

} // namespace JPH
