#pragma once

#include "core/NonCopyable.h"

#include <atomic>
#include <cstdint>

namespace Quilex {

/// Polymorphic, non-copyable root of the reference-counted classes.
class RefCountedBase : NonCopyable
{
public:
    /// Virtual, so that an object is destroyed completely whatever class releases it.
    virtual ~RefCountedBase() = default;
};

template <class T>
class RefCountedWithRelease;

/// Takes one reference; boost::intrusive_ptr calls it. Atomic, any thread.
template <class T>
void intrusive_ptr_add_ref(const RefCountedWithRelease<T>* object) noexcept;
/// Gives back one reference; the last one hands the object to its release function.
template <class T>
void intrusive_ptr_release(const RefCountedWithRelease<T>* object);

/// Intrusive reference count for boost::intrusive_ptr. The object does not delete itself:
/// the release function it was built with disposes of it when the last reference goes.
template <class T>
class RefCountedWithRelease : public RefCountedBase
{
public:
    /// Disposes of an object whose last reference went, such as returning it to its pool.
    using ReleaseFunction = void (*)(const T* object);

    /// Starts with no reference: the creator takes the first.
    explicit RefCountedWithRelease(ReleaseFunction releaseFunction) : releaseFunction(releaseFunction) {}

    /// The number of references now; a snapshot only while other threads hold some.
    int64_t GetRefCount() const { return refCount.load(); }

private:
    friend void intrusive_ptr_add_ref<T>(const RefCountedWithRelease<T>* object) noexcept;
    friend void intrusive_ptr_release<T>(const RefCountedWithRelease<T>* object);

    mutable std::atomic<int64_t> refCount{0};
    const ReleaseFunction releaseFunction;
};

template <class T>
void intrusive_ptr_add_ref(const RefCountedWithRelease<T>* object) noexcept
{
    object->refCount.fetch_add(1);
}

template <class T>
void intrusive_ptr_release(const RefCountedWithRelease<T>* object)
{
    if (object->refCount.fetch_sub(1) == 1)
        object->releaseFunction(static_cast<const T*>(object));
}

} // namespace Quilex
