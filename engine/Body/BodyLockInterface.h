#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Body/BodyID.h"
#include "engine/Body/BodyManager.h"

namespace JPH {

class Body;

// Access to bodies by id under their mutexes (locking form) or without them (for code
// that runs where no other thread touches the bodies, such as inside a physics step).
class BodyLockInterface : public NonCopyable
{
public:
    explicit BodyLockInterface(BodyManager& inBodyManager) : mBodyManager(inBodyManager) {}
    virtual ~BodyLockInterface() = default;

    // The mutex taken (null when the interface takes none).
    virtual SharedMutex* LockRead(const BodyID& inBodyID) const = 0;
    virtual void UnlockRead(SharedMutex* inMutex) const = 0;
    virtual SharedMutex* LockWrite(const BodyID& inBodyID) const = 0;
    virtual void UnlockWrite(SharedMutex* inMutex) const = 0;

    // The body with this id, or null when the id names no live body.
    Body* TryGetBody(const BodyID& inBodyID) const { return mBodyManager.TryGetBody(inBodyID); }

protected:
    BodyManager& mBodyManager;
};

class BodyLockInterfaceNoLock final : public BodyLockInterface
{
public:
    using BodyLockInterface::BodyLockInterface;

    SharedMutex* LockRead(const BodyID&) const override { return nullptr; }
    void UnlockRead(SharedMutex*) const override {}
    SharedMutex* LockWrite(const BodyID&) const override { return nullptr; }
    void UnlockWrite(SharedMutex*) const override {}
};

class BodyLockInterfaceLocking final : public BodyLockInterface
{
public:
    using BodyLockInterface::BodyLockInterface;

    SharedMutex* LockRead(const BodyID& inBodyID) const override
    {
        SharedMutex& mutex = mBodyManager.GetMutexForBody(inBodyID);
        mutex.lock_shared();
        return &mutex;
    }
    void UnlockRead(SharedMutex* inMutex) const override { inMutex->unlock_shared(); }
    SharedMutex* LockWrite(const BodyID& inBodyID) const override
    {
        SharedMutex& mutex = mBodyManager.GetMutexForBody(inBodyID);
        mutex.lock();
        return &mutex;
    }
    void UnlockWrite(SharedMutex* inMutex) const override { inMutex->unlock(); }
};

} // namespace JPH
