/*
 * Copies ray hits into consecutive slots of the host's array while the query runs, looking up each
 * hit's companion through a body lock. Skipped hits use no slot.
 */
#include "world/ArrayRayCollector.h"

#include "engine/Body/BodyLock.h"
#include "world/PhysicsBody.h"

#include <cstring>

namespace Quilex::Physics {

void ArrayRayCollector::AddHit(const JPH::RayCastResult& hit)
{
    // With room for 2 hits, the third call stops the query and the count stays 2.
    if (spaceLeft < 1)
    {
        ForceEarlyOut();
        return;
    }

    if (hit.mBodyID.IsInvalid())
        return;

    // Held until the function returns, so the companion is found and its data copied under the
    // lock.
    const JPH::BodyLockRead lock(bodyLockInterface, hit.mBodyID);
    if (!lock.Succeeded())
        return;

    PhysicsRayWithUserData& result = *nextResult;
    auto* body = PhysicsBody::FromUserData(lock.GetBody().GetUserData());
    result.body = body;
    // All eight bytes, whatever length the host gave when it stored them.
    if (body != nullptr)
        std::memcpy(result.userData, body->userData, sizeof(result.userData));
    else
        std::memset(result.userData, 0, sizeof(result.userData));
    result.subShapeId = hit.mSubShapeID2.GetValue();
    result.fraction = hit.mFraction;

    ++nextResult;
    --spaceLeft;
    ++hitCount;
}

} // namespace Quilex::Physics
