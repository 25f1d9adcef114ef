#pragma once

#include "engine/Core/TempAllocator.h"

namespace JPH {

// A fixed-size stack: allocation moves the top up, freeing moves it back down, so
// blocks must be freed last-in first-out. Running out of room is fatal.
class TempAllocatorImpl final : public TempAllocator
{
public:
    explicit TempAllocatorImpl(uint inSize);
    ~TempAllocatorImpl() override;

    TempAllocatorImpl(const TempAllocatorImpl&) = delete;
    TempAllocatorImpl& operator=(const TempAllocatorImpl&) = delete;

    void* Allocate(uint inSize) override;
    void Free(void* inAddress, uint inSize) override;

    bool IsEmpty() const { return mTop == 0; }
    uint GetSize() const { return mSize; }
    uint GetUsage() const { return mTop; }

private:
    static uint AlignedSize(uint inSize) { return (inSize + cAlignment - 1) & ~(cAlignment - 1); }

    unsigned char* mBase;
    uint mSize;
    uint mTop = 0;
};

} // namespace JPH
