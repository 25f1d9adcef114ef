/*
 * Lets standard containers draw their memory from the engine's hooks, turning a null block into
 * the std::bad_alloc that containers expect.
 */
#pragma once

#include "engine/Core/Memory.h"

#include <cstddef>
#include <new>

namespace JPH {

// Standard-library allocator on the engine's allocation hooks. Over-aligned types go
// through the aligned hooks.
template <class T>
class STLAllocator
{
public:
    using value_type = T;

    STLAllocator() = default;
    // Containers rebind the allocator to their own node types; there is no state to carry over.
    template <class U>
    STLAllocator(const STLAllocator<U>&) noexcept {}

    T* allocate(size_t inCount)
    {
        void* block = alignof(T) > alignof(std::max_align_t) ? AlignedAllocate(inCount * sizeof(T), alignof(T))
                                                              : Allocate(inCount * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* inBlock, size_t) noexcept
    {
        // Must make the same alignment choice as allocate(), or a block would go back through the
        // wrong hook.
        if constexpr (alignof(T) > alignof(std::max_align_t))
            AlignedFree(inBlock);
        else
            Free(inBlock);
    }

    // Without state, one instance may free what another allocated.
    template <class U>
    bool operator==(const STLAllocator<U>&) const noexcept { return true; }
};

} // namespace JPH
