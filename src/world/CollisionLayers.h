#pragma once

#include "engine/Physics/BroadPhaseLayer.h"
#include "engine/Physics/BroadPhaseLayerInterface.h"
#include "engine/Physics/ObjectLayer.h"
#include "engine/Physics/ObjectLayerPairFilter.h"
#include "engine/Physics/ObjectVsBroadPhaseLayerFilter.h"

namespace Quilex::Physics
{

// The object layers of a world; each is also the number of its broad-phase layer.
namespace ObjectLayers
{
inline constexpr JPH::ObjectLayer Static = 0;
inline constexpr JPH::ObjectLayer Moving = 1;
inline constexpr JPH::ObjectLayer CollideWithStaticOnly = 2;
inline constexpr JPH::ObjectLayer Sensor = 3;
inline constexpr JPH::ObjectLayer CollideWithStaticAndMoving = 4;
inline constexpr unsigned Count = 5;
} // namespace ObjectLayers

namespace BroadPhaseLayers
{
inline constexpr JPH::BroadPhaseLayer Static{0};
inline constexpr JPH::BroadPhaseLayer Moving{1};
inline constexpr JPH::BroadPhaseLayer CollideWithStaticOnly{2};
inline constexpr JPH::BroadPhaseLayer Sensor{3};
inline constexpr JPH::BroadPhaseLayer CollideWithStaticAndMoving{4};
} // namespace BroadPhaseLayers

// Object layer n lives in broad-phase layer n.
class BroadPhaseLayerInterface final : public JPH::BroadPhaseLayerInterface
{
public:
    unsigned int GetNumBroadPhaseLayers() const override;
    JPH::BroadPhaseLayer GetBroadPhaseLayer(JPH::ObjectLayer layer) const override;
};

// Which broad-phase trees a body of an object layer searches for pairs.
class ObjectToBroadPhaseLayerFilter final : public JPH::ObjectVsBroadPhaseLayerFilter
{
public:
    bool ShouldCollide(JPH::ObjectLayer layer, JPH::BroadPhaseLayer broadPhaseLayer) const override;
};

// Whether a pair of bodies found in the broad phase goes on to collision detection.
class ObjectLayerPairFilter final : public JPH::ObjectLayerPairFilter
{
public:
    bool ShouldCollide(JPH::ObjectLayer first, JPH::ObjectLayer second) const override;
};

} // namespace Quilex::Physics
