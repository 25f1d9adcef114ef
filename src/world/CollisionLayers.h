#pragma once

#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Collision/BroadPhaseLayerInterface.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Collision/ObjectLayerPairFilter.h"
#include "engine/Collision/ObjectVsBroadPhaseLayerFilter.h"

namespace Quilex::Physics {

/// The object layers of a world; each is also the number of its broad-phase layer.
namespace ObjectLayers {
/// Static bodies: meet the Moving, CollideWithStaticOnly and CollideWithStaticAndMoving layers.
inline constexpr JPH::ObjectLayer Static = 0;
/// Moving bodies, and sensors that also detect static bodies: meet every layer but
/// CollideWithStaticOnly.
inline constexpr JPH::ObjectLayer Moving = 1;
/// Bodies that meet static bodies only; no creator uses it.
inline constexpr JPH::ObjectLayer CollideWithStaticOnly = 2;
/// Sensors that detect moving bodies only.
inline constexpr JPH::ObjectLayer Sensor = 3;
/// Bodies that meet static and moving bodies but not each other; no creator uses it.
inline constexpr JPH::ObjectLayer CollideWithStaticAndMoving = 4;
/// Number of object layers, and of broad-phase layers.
inline constexpr unsigned Count = 5;
} // namespace ObjectLayers

/// The broad-phase trees, one per object layer and numbered like it.
namespace BroadPhaseLayers {
/// Tree of the Static object layer.
inline constexpr JPH::BroadPhaseLayer Static{0};
/// Tree of the Moving object layer.
inline constexpr JPH::BroadPhaseLayer Moving{1};
/// Tree of the CollideWithStaticOnly object layer.
inline constexpr JPH::BroadPhaseLayer CollideWithStaticOnly{2};
/// Tree of the Sensor object layer.
inline constexpr JPH::BroadPhaseLayer Sensor{3};
/// Tree of the CollideWithStaticAndMoving object layer.
inline constexpr JPH::BroadPhaseLayer CollideWithStaticAndMoving{4};
} // namespace BroadPhaseLayers

/// Object layer n lives in broad-phase layer n.
class BroadPhaseLayerInterface final : public JPH::BroadPhaseLayerInterface
{
public:
    /// One tree per object layer: ObjectLayers::Count.
    unsigned int GetNumBroadPhaseLayers() const override;
    /// The tree of the same number; an unknown object layer is logged and aborts the process.
    JPH::BroadPhaseLayer GetBroadPhaseLayer(JPH::ObjectLayer layer) const override;
};

/// Which broad-phase trees a body of an object layer searches for pairs.
class ObjectToBroadPhaseLayerFilter final : public JPH::ObjectVsBroadPhaseLayerFilter
{
public:
    /// Whether bodies of layer search broadPhaseLayer's tree; an unknown object layer is
    /// logged and gets false, an unknown tree gets false.
    bool ShouldCollide(JPH::ObjectLayer layer, JPH::BroadPhaseLayer broadPhaseLayer) const override;
};

/// Whether a pair of bodies found in the broad phase goes on to collision detection.
class ObjectLayerPairFilter final : public JPH::ObjectLayerPairFilter
{
public:
    /// Symmetric in its layers; an unknown layer gets false (an unknown first one is logged).
    bool ShouldCollide(JPH::ObjectLayer first, JPH::ObjectLayer second) const override;
};

} // namespace Quilex::Physics
