#pragma once

#include "engine/Body/BodyManager.h"
#include "engine/Collision/BodyID.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

class Body;

/// Access to bodies by id under their mutexes (locking form) or without them (for code
/// that runs where no other thread touches the bodies, such as inside a physics step).
class BodyLockInterface : public NonCopyable
{
public:
    /// Over the body table of one physics system, which must outlive it.
    explicit BodyLockInterface(BodyManager& inBodyManager) : mBodyManager(inBodyManager) {}
    /// Owned by the physics system.
    virtual ~BodyLockInterface() = default;

    /// The mutex taken shared (null when the interface takes none).
    virtual SharedMutex* LockRead(const BodyID& inBodyID) const = 0;
    /// Releases what LockRead took (ignores null).
    virtual void UnlockRead(SharedMutex* inMutex) const = 0;
    /// The mutex taken exclusively (null when the interface takes none).
    virtual SharedMutex* LockWrite(const BodyID& inBodyID) const = 0;
    /// Releases what LockWrite took (ignores null).
    virtual void UnlockWrite(SharedMutex* inMutex) const = 0;

    /// The body with this id, or null when the id names no live body.
    Body* TryGetBody(const BodyID& inBodyID) const { return mBodyManager.TryGetBody(inBodyID); }

protected:
    BodyManager& mBodyManager;
};

/// Takes no mutex: for code that already excludes other threads, such as physics jobs.
class BodyLockInterfaceNoLock final : public BodyLockInterface
{
public:
    /// Over the body table of one physics system.
    using BodyLockInterface::BodyLockInterface;

    /// Takes nothing; null.
    SharedMutex* LockRead(const BodyID&) const override { return nullptr; }
    /// Nothing to release.
    void UnlockRead(SharedMutex*) const override {}
    /// Takes nothing; null.
    SharedMutex* LockWrite(const BodyID&) const override { return nullptr; }
    /// Nothing to release.
    void UnlockWrite(SharedMutex*) const override {}
};

/// Takes the body's striped mutex, shared for reading and exclusive for writing; do
/// not hold two body locks at once, as two bodies may share one mutex.
class BodyLockInterfaceLocking final : public BodyLockInterface
{
public:
    /// Over the body table of one physics system.
    using BodyLockInterface::BodyLockInterface;

    /// Blocks until the body's mutex is held shared.
    SharedMutex* LockRead(const BodyID& inBodyID) const override
    {
        SharedMutex& mutex = mBodyManager.GetMutexForBody(inBodyID);
        mutex.lock_shared();
        return &mutex;
    }
    /// Releases a shared hold; inMutex must not be null.
    void UnlockRead(SharedMutex* inMutex) const override { inMutex->unlock_shared(); }
    /// Blocks until the body's mutex is held exclusively.
    SharedMutex* LockWrite(const BodyID& inBodyID) const override
    {
        SharedMutex& mutex = mBodyManager.GetMutexForBody(inBodyID);
        mutex.lock();
        return &mutex;
    }
    /// Releases an exclusive hold; inMutex must not be null.
    void UnlockWrite(SharedMutex* inMutex) const override { inMutex->unlock(); }
};

} // namespace JPH
