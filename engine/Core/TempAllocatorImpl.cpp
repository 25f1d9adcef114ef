/*
 * Hands out scratch blocks from one buffer reserved at construction, by moving a single offset,
 * mTop. Both Allocate() and Free() round the size up to the alignment, so the caller has to pass
 * the same size to both. Exhaustion and out-of-order frees are traced and then abort the program.
 */
#include "engine/Core/TempAllocatorImpl.h"

#include "engine/Core/Trace.h"

#include <cstdlib>

namespace JPH {

TempAllocatorImpl::TempAllocatorImpl(uint inSize)
    : mBase(static_cast<unsigned char*>(AlignedAllocate(inSize, cAlignment))), mSize(inSize)
{
    if (mBase == nullptr)
        throw std::bad_alloc();
}

TempAllocatorImpl::~TempAllocatorImpl() { AlignedFree(mBase); }

void* TempAllocatorImpl::Allocate(uint inSize)
{
    if (inSize == 0)
        return nullptr;
    const uint size = AlignedSize(inSize);
    // Rounding a size near the top of uint wraps to 0, which the first test catches; mSize - mTop
    // cannot wrap because mTop never exceeds mSize.
    if (size < inSize || size > mSize - mTop)
    {
        Trace("TempAllocator: out of memory (asked for %u bytes, %u of %u in use)", inSize, mTop, mSize);
        std::abort();
    }
    void* block = mBase + mTop;
    mTop += size;
    return block;
}

void TempAllocatorImpl::Free(void* inAddress, uint inSize)
{
    if (inAddress == nullptr)
        return;
    // After allocations of 40 and 10 bytes mTop is 64 + 32 = 96, so freeing the 10 expects the
    // address mBase + 64.
    const uint size = AlignedSize(inSize);
    // Anything but the top block would corrupt the blocks above it.
    if (size > mTop || mBase + (mTop - size) != inAddress)
    {
        Trace("TempAllocator: block freed out of order");
        std::abort();
    }
    mTop -= size;
}

} // namespace JPH
