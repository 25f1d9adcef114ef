#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace JPH {

/// Base of intrusively reference-counted objects: the count lives in the object, so a
/// plain pointer can be turned back into a reference at any time. The object deletes
/// itself when the last reference goes.
template <class T>
class RefTarget
{
public:
    /// A count this high marks an object that lives elsewhere (on the stack, embedded in
    /// another object): references to it never reach zero.
    static constexpr uint32_t cEmbedded = 0x0ebedded;

    /// Starts without references; the first Ref to it takes one.
    RefTarget() = default;
    /// A copy is a new object: it starts without references.
    RefTarget(const RefTarget&) : mRefCount(0) {}
    /// Assignment keeps the target's references: the count belongs to the object, not to
    /// its value.
    RefTarget& operator=(const RefTarget&) { return *this; }

    /// Marks an object that references do not own (on the stack, inside another object),
    /// so that releasing it never deletes it.
    void SetEmbedded() const { mRefCount.fetch_add(cEmbedded, std::memory_order_relaxed); }
    /// Number of references (plus cEmbedded when embedded), a snapshot.
    uint32_t GetRefCount() const { return mRefCount.load(std::memory_order_relaxed); }

    /// Adds a reference; thread-safe.
    void AddRef() const { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    /// Drops a reference and deletes the object when it was the last; thread-safe.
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

/// Owning reference to a counted object (a RefTarget or a job): the object lives while a
/// reference holds it. Copies may be used from several threads; one Ref object may not.
template <class T>
class Ref
{
public:
    /// A reference to nothing.
    Ref() = default;
    /// A reference to nothing, from nullptr.
    Ref(std::nullptr_t) {}
    /// Takes a reference to inObject (which may be null).
    Ref(T* inObject) : mPtr(inObject) { AddRef(); }
    /// Adds a reference to the other's object.
    Ref(const Ref& inOther) : mPtr(inOther.mPtr) { AddRef(); }
    /// Takes over the other's reference and leaves the other empty.
    Ref(Ref&& inOther) noexcept : mPtr(std::exchange(inOther.mPtr, nullptr)) {}
    /// Drops the reference, which may delete the object.
    ~Ref() { Release(); }

    /// Refers to inObject instead; the old object loses this reference.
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
    /// Refers to the other's object as well.
    Ref& operator=(const Ref& inOther) { return *this = inOther.mPtr; }
    /// Takes over the other's reference and leaves the other empty.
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

    /// The object as a plain pointer, which holds no reference.
    operator T*() const { return mPtr; }
    /// Member access to the object; only when not empty.
    T* operator->() const { return mPtr; }
    /// The object itself; only when not empty.
    T& operator*() const { return *mPtr; }
    /// True when it refers to an object.
    explicit operator bool() const { return mPtr != nullptr; }

    /// True when it refers to exactly inObject (identity, not value).
    bool operator==(const T* inObject) const { return mPtr == inObject; }
    /// True when both refer to the same object.
    bool operator==(const Ref& inOther) const { return mPtr == inOther.mPtr; }
    /// True when empty.
    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

    /// The object without taking a reference; null when empty.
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

/// Owning reference to an object that is only read through it.
template <class T>
class RefConst
{
public:
    /// A reference to nothing.
    RefConst() = default;
    /// A reference to nothing, from nullptr.
    RefConst(std::nullptr_t) {}
    /// Takes a reference to inObject (which may be null).
    RefConst(const T* inObject) : mPtr(inObject) { AddRef(); }
    /// Adds a reference to the other's object.
    RefConst(const RefConst& inOther) : mPtr(inOther.mPtr) { AddRef(); }
    /// Takes over the other's reference and leaves the other empty.
    RefConst(RefConst&& inOther) noexcept : mPtr(std::exchange(inOther.mPtr, nullptr)) {}
    /// Adds a read-only reference to the object of a Ref.
    RefConst(const Ref<T>& inOther) : mPtr(inOther.GetPtr()) { AddRef(); }
    /// Drops the reference, which may delete the object.
    ~RefConst() { Release(); }

    /// Refers to inObject instead; the old object loses this reference.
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
    /// Refers to the other's object as well.
    RefConst& operator=(const RefConst& inOther) { return *this = inOther.mPtr; }
    /// Refers to the object of a Ref as well.
    RefConst& operator=(const Ref<T>& inOther) { return *this = inOther.GetPtr(); }
    /// Takes over the other's reference and leaves the other empty.
    RefConst& operator=(RefConst&& inOther) noexcept
    {
        if (this != &inOther)
        {
            Release();
            mPtr = std::exchange(inOther.mPtr, nullptr);
        }
        return *this;
    }

    /// The object as a plain pointer, which holds no reference.
    operator const T*() const { return mPtr; }
    /// Member access to the object; only when not empty.
    const T* operator->() const { return mPtr; }
    /// The object itself; only when not empty.
    const T& operator*() const { return *mPtr; }
    /// True when it refers to an object.
    explicit operator bool() const { return mPtr != nullptr; }

    /// True when it refers to exactly inObject (identity, not value).
    bool operator==(const T* inObject) const { return mPtr == inObject; }
    /// True when both refer to the same object.
    bool operator==(const RefConst& inOther) const { return mPtr == inOther.mPtr; }
    /// True when both refer to the same object.
    bool operator==(const Ref<T>& inOther) const { return mPtr == inOther.GetPtr(); }
    /// True when empty.
    bool operator==(std::nullptr_t) const { return mPtr == nullptr; }

    /// The object without taking a reference; null when empty.
    const T* GetPtr() const { return mPtr; }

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

    const T* mPtr = nullptr;
};

} // namespace JPH

/// Hashes a reference by the object's address, so references can key unordered
/// containers.
template <class T>
struct std::hash<JPH::Ref<T>>
{
    // Hashing the address keeps a key valid even when the object's contents change.
    size_t operator()(const JPH::Ref<T>& inRef) const { return std::hash<T*>{}(inRef.GetPtr()); }
};

/// Hashes a reference by the object's address, so references can key unordered
/// containers.
template <class T>
struct std::hash<JPH::RefConst<T>>
{
    size_t operator()(const JPH::RefConst<T>& inRef) const { return std::hash<const T*>{}(inRef.GetPtr()); }
};
