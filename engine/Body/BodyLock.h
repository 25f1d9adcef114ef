#pragma once

#include "engine/Body/Body.h"
#include "engine/Body/BodyLockInterface.h"

namespace JPH {

// Scoped lock of one body by id: shared for reading, exclusive for writing. The invalid
// id takes no mutex and finds nothing; an id of a destroyed body takes its slot's mutex
// and finds nothing.
template <bool Write, class BodyType>
class BodyLockBase
{
public:
    BodyLockBase(const BodyLockInterface& inBodyLockInterface, const BodyID& inBodyID)
        : mBodyLockInterface(inBodyLockInterface)
    {
        if (inBodyID.IsInvalid())
            return;
        mMutex = Write ? inBodyLockInterface.LockWrite(inBodyID) : inBodyLockInterface.LockRead(inBodyID);
        mBody = inBodyLockInterface.TryGetBody(inBodyID);
    }
    BodyLockBase(const BodyLockBase&) = delete;
    BodyLockBase& operator=(const BodyLockBase&) = delete;
    ~BodyLockBase() { ReleaseLock(); }

    // Lets the mutex go early; the body is no longer reachable afterwards.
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

    bool Succeeded() const { return mBody != nullptr; }
    bool SucceededAndIsInBroadPhase() const { return mBody != nullptr && mBody->IsInBroadPhase(); }
    BodyType& GetBody() const { return *mBody; }

private:
    const BodyLockInterface& mBodyLockInterface;
    SharedMutex* mMutex = nullptr;
    BodyType* mBody = nullptr;
};

class BodyLockRead : public BodyLockBase<false, const Body>
{
public:
    using BodyLockBase::BodyLockBase;
};

class BodyLockWrite : public BodyLockBase<true, Body>
{
public:
    using BodyLockBase::BodyLockBase;
};

} // namespace JPH
