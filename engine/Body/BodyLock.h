#pragma once

#include "engine/Body/Body.h"
#include "engine/Body/BodyLockInterface.h"

namespace JPH {

/// Scoped lock of one body by id: shared for reading, exclusive for writing. The invalid
/// id takes no mutex and finds nothing; an id of a destroyed body takes its slot's mutex
/// and finds nothing.
template <bool Write, class BodyType>
class BodyLockBase
{
public:
    /// Takes the body's mutex through inBodyLockInterface (none for the no-lock form) and
    /// looks the body up; check Succeeded before GetBody.
    BodyLockBase(const BodyLockInterface& inBodyLockInterface, const BodyID& inBodyID)
        : mBodyLockInterface(inBodyLockInterface)
    {
        if (inBodyID.IsInvalid())
            return;
        mMutex = Write ? inBodyLockInterface.LockWrite(inBodyID) : inBodyLockInterface.LockRead(inBodyID);
        mBody = inBodyLockInterface.TryGetBody(inBodyID);
    }
    /// Not copyable: the lock is released exactly once.
    BodyLockBase(const BodyLockBase&) = delete;
    BodyLockBase& operator=(const BodyLockBase&) = delete;
    /// Releases the mutex if it is still held.
    ~BodyLockBase() { ReleaseLock(); }

    /// Lets the mutex go early; the body is no longer reachable afterwards.
    void ReleaseLock()
    {
        if (mMutex != nullptr)
        {
            if (Write)
                mBodyLockInterface.UnlockWrite(mMutex);
            else
                mBodyLockInterface.UnlockRead(mMutex);
            mMutex = nullptr;
        }
        mBody = nullptr;
    }

    /// True when the id named a live body, which GetBody then gives.
    bool Succeeded() const { return mBody != nullptr; }
    /// True when the body exists and takes part in the simulation.
    bool SucceededAndIsInBroadPhase() const { return mBody != nullptr && mBody->IsInBroadPhase(); }
    /// The locked body; only when Succeeded, and only until the lock is released.
    BodyType& GetBody() const { return *mBody; }

private:
    const BodyLockInterface& mBodyLockInterface;
    SharedMutex* mMutex = nullptr;
    BodyType* mBody = nullptr;
};

/// Shared lock for reading a body: several readers may hold one body at a time.
class BodyLockRead : public BodyLockBase<false, const Body>
{
public:
    /// Constructed like BodyLockBase.
    using BodyLockBase::BodyLockBase;
};

/// Exclusive lock for changing a body.
class BodyLockWrite : public BodyLockBase<true, Body>
{
public:
    /// Constructed like BodyLockBase.
    using BodyLockBase::BodyLockBase;
};

} // namespace JPH
