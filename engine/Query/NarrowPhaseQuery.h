#pragma once

#include "engine/Collision/BodyFilter.h"
#include "engine/Collision/BroadPhaseLayerFilter.h"
#include "engine/Collision/CollisionCollector.h"
#include "engine/Collision/ObjectLayerFilter.h"
#include "engine/Collision/RayCast.h"
#include "engine/Collision/RayCastResult.h"
#include "engine/Collision/RayCastSettings.h"
#include "engine/Collision/ShapeFilter.h"

namespace JPH {

class PhysicsSystem;

/// Collector of ray hits.
using CastRayCollector = CollisionCollector<RayCastResult, CollisionCollectorTraitsCastRay>;

/// Ray queries against the bodies in a physics system's simulation, run on the calling
/// thread. They hold the system's world lock while they search; the collector is called
/// without any body lock held. A ray with a non-finite origin or direction hits nothing.
class NarrowPhaseQuery
{
public:
    /// Queries on inSystem, which owns this object.
    explicit NarrowPhaseQuery(const PhysicsSystem& inSystem) : mSystem(inSystem) {}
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

private:
    const PhysicsSystem& mSystem;
};

} // namespace JPH
