#pragma once

#include <cstddef>
#include <new>

namespace JPH {

/// Replaceable allocation hooks. They hold the C library's heap functions from load time,
/// so that code running before start-up can allocate; RegisterDefaultAllocator installs
/// those defaults again.
/// Allocates inSize bytes with the heap's default alignment; null when out of memory.
using AllocateFunction = void* (*)(size_t inSize);
/// Gives back a block that the allocate hook returned (null is allowed).
using FreeFunction = void (*)(void* inBlock);
/// Allocates inSize bytes at a multiple of inAlignment (a power of two); null when
/// out of memory.
using AlignedAllocateFunction = void* (*)(size_t inSize, size_t inAlignment);
/// Gives back a block that the aligned allocate hook returned (null is allowed).
using AlignedFreeFunction = void (*)(void* inBlock);

/// Hook for plain allocations (engine objects, containers). Replace the hooks only
/// while no other thread allocates through them.
extern AllocateFunction Allocate;
/// Hook that frees what Allocate gave.
extern FreeFunction Free;
/// Hook for over-aligned allocations.
extern AlignedAllocateFunction AlignedAllocate;
/// Hook that frees what AlignedAllocate gave.
extern AlignedFreeFunction AlignedFree;

/// Points the four hooks at the C library's heap functions again; start-up calls it.
void RegisterDefaultAllocator();

} // namespace JPH

/// Routes a class's new and delete through the allocation hooks.
#define JPH_OVERRIDE_NEW_DELETE                                                                                        \
    static void* operator new(size_t inSize)                                                                           \
    {                                                                                                                  \
        void* block = JPH::Allocate(inSize);                                                                           \
        if (block == nullptr)                                                                                          \
            throw std::bad_alloc();                                                                                    \
        return block;                                                                                                  \
    }                                                                                                                  \
    static void operator delete(void* inBlock) noexcept { JPH::Free(inBlock); }                                        \
    static void* operator new(size_t inSize, std::align_val_t inAlignment)                                             \
    {                                                                                                                  \
        void* block = JPH::AlignedAllocate(inSize, static_cast<size_t>(inAlignment));                                  \
        if (block == nullptr)                                                                                          \
            throw std::bad_alloc();                                                                                    \
        return block;                                                                                                  \
    }                                                                                                                  \
    static void operator delete(void* inBlock, std::align_val_t) noexcept { JPH::AlignedFree(inBlock); }               \
    static void* operator new(size_t, void* inPlace) noexcept { return inPlace; }                                      \
    static void operator delete(void*, void*) noexcept {}
