#pragma once

#include <boost/intrusive_ptr.hpp>
#include <boost/pool/singleton_pool.hpp>

#include <mutex>
#include <new>
#include <utility>

namespace Quilex {

/// The process-wide pool of Size-byte chunks for objects of class T, guarded by a mutex of
/// its own; blocks start at 32 chunks, grow without limit and are never given back.
template <class T, int Size>
using GlobalPool = boost::singleton_pool<T, Size, boost::default_user_allocator_new_delete, std::mutex, 32, 0>;

/// Release function of pooled objects: destroys the object outside the pool's lock (so a
/// destructor may release other pooled objects, of any class) and returns its chunk.
template <class T, int Size>
void ReleaseWithGlobalPool(const T* object)
{
    static_assert(Size >= static_cast<int>(sizeof(T)), "the pool's chunks must hold the object");
    T* chunk = const_cast<T*>(object);
    chunk->~T();
    GlobalPool<T, Size>::free(chunk);
}

/// Builds T in a chunk of its global pool, with ReleaseWithGlobalPool as its release
/// function (the constructor's last argument), and takes the first reference. A pool that
/// cannot grow throws std::bad_alloc; a constructor that throws gives its chunk back.
template <class T, int Size, class... Args>
boost::intrusive_ptr<T> CreateInGlobalPool(Args&&... arguments)
{
    void* chunk = GlobalPool<T, Size>::malloc();
    if (chunk == nullptr)
        throw std::bad_alloc();
    try
    {
        return boost::intrusive_ptr<T>(
            new (chunk) T(std::forward<Args>(arguments)..., &ReleaseWithGlobalPool<T, Size>));
    }
    catch (...)
    {
        GlobalPool<T, Size>::free(chunk);
        throw;
    }
}

} // namespace Quilex
