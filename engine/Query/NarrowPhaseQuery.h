#pragma once

#include "engine/Collision/BodyFilter.h"
#include "engine/Collision/BroadPhaseLayerFilter.h"
#include "engine/Collision/CollisionCollector.h"
#include "engine/Collision/ObjectLayerFilter.h"
#include "engine/Collision/RayCast.h"
#include "engine/Collision/RayCastResult.h"
#include "engine/Collision/RayCastSettings.h"
#include "engine/Collision/ShapeFilter.h"

#include <mutex>

namespace JPH {

class BulletDynamicsWorld;

/// Collector of ray hits.
using CastRayCollector = CollisionCollector<RayCastResult, CollisionCollectorTraitsCastRay>;

/// Ray queries against the bodies in a physics system's simulation, run on the calling
/// thread. They hold the system's world lock while they search; the collector is called
/// without any body lock held. A ray with a non-finite origin or direction hits nothing.
class NarrowPhaseQuery
{
public:
    /// Queries on the world that the physics system owning this object hands over with
    /// SetWorld; they hold inWorldMutex while they search it.
    explicit NarrowPhaseQuery(std::recursive_mutex& inWorldMutex) : mWorldMutex(inWorldMutex) {}
    /// Not copyable: it belongs to its physics system.
    NarrowPhaseQuery(const NarrowPhaseQuery&) = delete;
    NarrowPhaseQuery& operator=(const NarrowPhaseQuery&) = delete;

    /// Every hit along the segment, in no particular order: a body is hit once per sub-shape
    /// that the ray crosses; with inSettings.mTreatConvexAsSolid a convex (sub-)shape that
    /// holds the origin is hit at fraction 0. Stops as soon as the collector asks to.
    void CastRay(const RRayCast& inRay, const RayCastSettings& inSettings, CastRayCollector& ioCollector,
        const BroadPhaseLayerFilter& inBroadPhaseLayerFilter = {}, const ObjectLayerFilter& inObjectLayerFilter = {},
        const BodyFilter& inBodyFilter = {}, const ShapeFilter& inShapeFilter = {}) const;

    /// The closest hit with a fraction below ioHit.mFraction, written to ioHit; false when
    /// there is none. Convex shapes count as solid and back faces are ignored.
    bool CastRay(const RRayCast& inRay, RayCastResult& ioHit, const BroadPhaseLayerFilter& inBroadPhaseLayerFilter = {},
        const ObjectLayerFilter& inObjectLayerFilter = {}, const BodyFilter& inBodyFilter = {}) const;

    /// The world to search; null (no world yet) makes every ray miss. The physics system sets
    /// it when it builds or drops its world.
    void SetWorld(BulletDynamicsWorld* inWorld) { mWorld = inWorld; }

private:
    std::recursive_mutex& mWorldMutex;
    BulletDynamicsWorld* mWorld = nullptr;
};

} // namespace JPH
