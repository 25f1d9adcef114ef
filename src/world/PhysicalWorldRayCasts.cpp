/*
 * Runs ray casts against the physics system's narrow phase, either gathering hits with their user
 * data into the caller's array or returning the closest hit by value.
 */
#include "core/Logger.h"
#include "engine/Query/NarrowPhaseQuery.h"
#include "world/ArrayRayCollector.h"
#include "world/PhysicalWorld.h"

namespace Quilex::Physics {

int PhysicalWorld::CastRayGetAllUserData(
    JPH::DVec3 start, JPH::Vec3 ray, PhysicsRayWithUserData* results, int maxResults)
{
    if (results == nullptr || maxResults < 1)
    {
        Logger::Get().Log("Physics ray collection given no storage space for results", LogLevel::Error);
        return 0;
    }

    ArrayRayCollector collector(physicsSystem->GetBodyLockInterface(), results, maxResults);
    physicsSystem->GetNarrowPhaseQuery().CastRay(JPH::RRayCast(start, ray), JPH::RayCastSettings(), collector);
    return collector.GetHitCount();
}

ClosestRayHit PhysicalWorld::CastRay(JPH::DVec3 start, JPH::Vec3 ray)
{
    JPH::RayCastResult result;
    physicsSystem->GetNarrowPhaseQuery().CastRay(JPH::RRayCast(start, ray), result);

    ClosestRayHit hit{};
    // The result starts with a fraction just above 1, so a cast that met nothing fails this test.
    hit.hit = result.mFraction <= 1.0f;
    if (!hit.hit)
        return hit;

    hit.body = result.mBodyID;
    hit.fraction = result.mFraction;
    // With start y 10, ray y -20 and fraction 0.25 the hit lies at y 5.
    hit.hitPosition = JPH::Vec3(start + ray * result.mFraction);
    return hit;
}

} // namespace Quilex::Physics
