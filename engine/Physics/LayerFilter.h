#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace JPH {

class Body;
class ObjectLayerPairFilter;
class ObjectVsBroadPhaseLayerFilter;

/// Applies the layer tables when Bullet's broad phase finds a new pair. A pair is kept when
/// either body, searching from its own layer, may meet the other's broad-phase layer and
/// both object layers may collide. Bullet asks only when a pair appears, so a body whose
/// layer changes must have its pairs dropped and found again.
class LayerFilter final : public btOverlapFilterCallback
{
public:
    LayerFilter(const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
        const ObjectLayerPairFilter& inObjectLayerPairFilter)
        : mObjectVsBroadPhaseLayerFilter(inObjectVsBroadPhaseLayerFilter),
          mObjectLayerPairFilter(inObjectLayerPairFilter)
    {
    }

    bool needBroadphaseCollision(btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1) const override;

    /// The layer tables for two bodies.
    bool ShouldCollide(const Body& inBody1, const Body& inBody2) const;

private:
    /// Whether inBody finds inOther when it searches from its own layer.
    bool Finds(const Body& inBody, const Body& inOther) const;

    const ObjectVsBroadPhaseLayerFilter& mObjectVsBroadPhaseLayerFilter;
    const ObjectLayerPairFilter& mObjectLayerPairFilter;
};

} // namespace JPH
