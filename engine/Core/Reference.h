/*
 * Shares ownership of an object through a count that handles raise when they take it and lower
 * when they let go. Moving a handle passes the pointer on without touching the count, and a null
 * handle counts nothing. The handles need only AddRef and Release from their target, so a class
 * can provide its own instead of deriving from the base. Equality and hashing both use the
 * address, never the object's contents.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace JPH {

// Base of intrusively reference-counted objects: the count lives in the object, so a
// plain pointer can be turned back into a reference at any time. The object deletes
// itself when the last reference goes.
template <class T>
class RefTarget
{
public:
    // A count this high marks an object that lives elsewhere (on the stack, embedded in
    // another object): references to it never reach zero.
    static constexpr uint32_t cEmbedded = 0x0ebedded;

    RefTarget() = default;
    // A copy is a new object: it starts without references.
    RefTarget(const RefTarget&) : mRefCount(0) {}
    // The count stays as it is, because existing references still point at this object after its
    // contents are assigned.
    RefTarget& operator=(const RefTarget&) { return *this; }

    // Adds to the count instead of setting it, so references taken earlier stay balanced. With two
    // references, releasing both brings the count back to cEmbedded, and Release never sees 1.
    void SetEmbedded() const { mRefCount.fetch_add(cEmbedded, std::memory_order_relaxed); }
    uint32_t GetRefCount() const { return mRefCount.load(std::memory_order_relaxed); }

    // Const with a mutable count, so that a RefConst can keep an object alive that it may only
    // read.
    void AddRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        // The old value 1 means this was the last reference. Acquire-release ordering makes the
        // other threads' earlier writes visible before the delete. The delete goes through T, so T
        // needs a virtual destructor if the object may be of a class derived from it.
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete static_cast<const T*>(this);
    }

protected:
    // Protected because it is not virtual: deleting through a RefTarget pointer would skip the
    // derived destructor.
    ~RefTarget() = default;

    mutable std::atomic<uint32_t> mRefCount{0};
};

// Owning reference to an object with AddRef/Release.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A newly created object has count 0 and goes to 1 here.
    Ref(T* inObject) : mPtr(inObject) { AddRef(); }
    Ref(const Ref& inOther) : mPtr(inOther.mPtr) { AddRef(); }
    Ref(Ref&& inOther) noexcept : mPtr(std::exchange(inOther.mPtr, nullptr)) {}
    ~Ref() { Release(); }

    Ref& operator=(T* inObject)
    {
        // Without this test, assigning the same pointer while the count is 1 would delete the
        // object before AddRef could keep it.
        if (mPtr != inObject)
        {
            Release();
            mPtr = inObject;
            AddRef();
        }
        return *this;
    }
    Ref& operator=(const Ref& inOther) { return *this = inOther.mPtr; }
    Ref& operator=(Ref&& inOther) noexcept
    {
        // A self-move would otherwise give up the reference yet keep the pointer.
        if (this != &inOther)
        {
            Release();
            mPtr = std::exchange(inOther.mPtr, nullptr);
        }
        return *this;
    }

    // The plain pointer carries no reference, so it is valid only while some handle keeps the
    // object alive.
    operator T*() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

    bool operator==(const T* inObject) const { return mPtr == inObject; }
    bool operator==(const Ref& inOther) const { return mPtr == inOther.mPtr; }
    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

    T* GetPtr() const { return mPtr; }

private:
    void AddRef()
    {
        if (mPtr != nullptr)
            mPtr->AddRef();
    }
    void Release()
    {
        if (mPtr != nullptr)
            mPtr->Release();
    }

    T* mPtr = nullptr;
};

// Owning reference to an object that is only read through it.
template <class T>
class RefConst
{
public:
    RefConst() = default;
    RefConst(std::nullptr_t) {}
    RefConst(const T* inObject) : mPtr(inObject) { AddRef(); }
    RefConst(const RefConst& inOther) : mPtr(inOther.mPtr) { AddRef(); }
    RefConst(RefConst&& inOther) noexcept : mPtr(std::exchange(inOther.mPtr, nullptr)) {}
    // Takes a reference of its own, so the Ref it came from may go away first.
    RefConst(const Ref<T>& inOther) : mPtr(inOther.GetPtr()) { AddRef(); }
    ~RefConst() { Release(); }

    RefConst& operator=(const T* inObject)
    {
        if (mPtr != inObject)
        {
            Release();
            mPtr = inObject;
            AddRef();
        }
        return *this;
    }
    RefConst& operator=(const RefConst& inOther) { return *this = inOther.mPtr; }
    RefConst& operator=(const Ref<T>& inOther) { return *this = inOther.GetPtr(); }
    RefConst& operator=(RefConst&& inOther) noexcept
    {
        if (this != &inOther)
        {
            Release();
            mPtr = std::exchange(inOther.mPtr, nullptr);
        }
        return *this;
    }

    operator const T*() const { return mPtr; }
    const T* operator->() const { return mPtr; }
    const T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

    bool operator==(const T* inObject) const { return mPtr == inObject; }
    bool operator==(const RefConst& inOther) const { return mPtr == inOther.mPtr; }
    bool operator==(const Ref<T>& inOther) const { return mPtr == inOther.GetPtr(); }
    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

    const T* GetPtr() const { return mPtr; }

private:
    void AddRef()
    {
        // The call is made on a const object, so T's AddRef and Release must be const, as those of
        // RefTarget are. A class with non-const ones works with Ref only.
        if (mPtr != nullptr)
            mPtr->AddRef();
    }
    void Release()
    {
        if (mPtr != nullptr)
            mPtr->Release();
    }

    const T* mPtr = nullptr;
};

} // namespace JPH

template <class T>
struct std::hash<JPH::Ref<T>>
{
    // Hashing the address keeps a key valid even when the object's contents change.
    size_t operator()(const JPH::Ref<T>& inRef) const { return std::hash<T*>{}(inRef.GetPtr()); }
};

template <class T>
struct std::hash<JPH::RefConst<T>>
{
    size_t operator()(const JPH::RefConst<T>& inRef) const { return std::hash<const T*>{}(inRef.GetPtr()); }
};
