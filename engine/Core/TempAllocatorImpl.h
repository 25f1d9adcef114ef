#pragma once

#include "engine/Core/TempAllocator.h"

namespace JPH {

/// A fixed-size stack: allocation moves the top up, freeing moves it back down, so
/// blocks must be freed last-in first-out. Running out of room is fatal.
class TempAllocatorImpl final : public TempAllocator
{
public:
    /// Reserves a stack of inSize bytes from the aligned allocation hook up front; throws
    /// std::bad_alloc when it cannot.
    explicit TempAllocatorImpl(uint inSize);
    /// Gives the stack back; every block should have been freed by then.
    ~TempAllocatorImpl() override;

    /// Not copyable: it owns its stack.
    TempAllocatorImpl(const TempAllocatorImpl&) = delete;
    TempAllocatorImpl& operator=(const TempAllocatorImpl&) = delete;

    /// The next inSize bytes (rounded up to cAlignment) from the top; null for size 0.
    /// Running out reports through Trace and aborts.
    void* Allocate(uint inSize) override;
    /// Gives back the top block; freeing any other block reports through Trace and aborts.
    void Free(void* inAddress, uint inSize) override;

    /// True when every block has been freed.
    bool IsEmpty() const { return mTop == 0; }
    /// Capacity of the stack, in bytes.
    uint GetSize() const { return mSize; }
    /// Bytes in use, alignment padding included.
    uint GetUsage() const { return mTop; }

private:
    static uint AlignedSize(uint inSize) { return (inSize + cAlignment - 1) & ~(cAlignment - 1); }

    unsigned char* mBase;
    uint mSize;
    uint mTop = 0;
};

} // namespace JPH
