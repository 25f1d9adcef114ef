/*
 * Lets a host redirect heap use through four global function pointers, and gives classes operators
 * new and delete that call them. The pointers are read at each call, so a block must be freed
 * while the hook matching its allocation is still installed. The macro turns a null result into
 * std::bad_alloc, while its placement forms neither allocate nor free.
 */
#pragma once

#include <cstddef>
#include <new>

namespace JPH {

// Replaceable allocation hooks. They hold the C library's heap functions from load time,
// so that code running before start-up can allocate; RegisterDefaultAllocator installs
// those defaults again.
using AllocateFunction = void* (*)(size_t inSize);
using FreeFunction = void (*)(void* inBlock);
using AlignedAllocateFunction = void* (*)(size_t inSize, size_t inAlignment);
using AlignedFreeFunction = void (*)(void* inBlock);

// Code that calls this hook directly has to check for null itself, since the throw is in the
// macro's operator new.
extern AllocateFunction Allocate;
// A delete expression on a null pointer may still reach operator delete, so a replacement has to
// accept null.
extern FreeFunction Free;
// Classes using the macro come here when their alignment exceeds the default for new. If that
// default is 16, a class aligned to 32 uses this hook and one aligned to 8 uses Allocate.
extern AlignedAllocateFunction AlignedAllocate;
// Must not be swapped with Free: a replacement aligned allocator may return a pointer inside a
// larger block, which a plain free could not release.
extern AlignedFreeFunction AlignedFree;

// Overwrites all four hooks, so a host that wants its own must install them after this call.
void RegisterDefaultAllocator();

} // namespace JPH

// Routes a class's new and delete through the allocation hooks.
#define JPH_OVERRIDE_NEW_DELETE                                                                                       \
    static void* operator new(size_t inSize)                                                                          \
    {                                                                                                                 \
        void* block = JPH::Allocate(inSize);                                                                          \
        if (block == nullptr)                                                                                         \
            throw std::bad_alloc();                                                                                   \
        return block;                                                                                                 \
    }                                                                                                                 \
    static void operator delete(void* inBlock) noexcept { JPH::Free(inBlock); }                                       \
    static void* operator new(size_t inSize, std::align_val_t inAlignment)                                            \
    {                                                                                                                 \
        void* block = JPH::AlignedAllocate(inSize, static_cast<size_t>(inAlignment));                                 \
        if (block == nullptr)                                                                                         \
            throw std::bad_alloc();                                                                                   \
        return block;                                                                                                 \
    }                                                                                                                 \
    static void operator delete(void* inBlock, std::align_val_t) noexcept { JPH::AlignedFree(inBlock); }              \
    static void* operator new(size_t, void* inPlace) noexcept { return inPlace; }                                     \
    static void operator delete(void*, void*) noexcept {}
