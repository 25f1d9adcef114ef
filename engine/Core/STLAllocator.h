#pragma once

#include "engine/Core/Memory.h"

#include <cstddef>
#include <new>

namespace JPH {

/// Standard-library allocator on the engine's allocation hooks. Over-aligned types go
/// through the aligned hooks.
template <class T>
class STLAllocator
{
public:
    /// Element type, as the standard containers require.
    using value_type = T;

    /// Stateless: every instance uses the same hooks.
    STLAllocator() = default;
    /// Rebinding copy; the allocator has no state.
    template <class U>
    STLAllocator(const STLAllocator<U>&) noexcept
    {
    }

    /// Uninitialised room for inCount objects; throws std::bad_alloc when the hook gives
    /// null.
    T* allocate(size_t inCount)
    {
        void* block = alignof(T) > alignof(std::max_align_t) ? AlignedAllocate(inCount * sizeof(T), alignof(T))
                                                             : Allocate(inCount * sizeof(T));
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    /// Gives back a block from allocate through the matching hook.
    void deallocate(T* inBlock, size_t) noexcept
    {
        // Must make the same alignment choice as allocate(), or a block would go back through the
        // wrong hook.
        if constexpr (alignof(T) > alignof(std::max_align_t))
            AlignedFree(inBlock);
        else
            Free(inBlock);
    }

    /// Always equal: any instance frees what another allocated.
    template <class U>
    bool operator==(const STLAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace JPH
