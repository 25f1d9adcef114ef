#pragma once

#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

/// Maps the application's object layers onto broad-phase layers. The application owns it;
/// it must outlive the physics system it is given to. Called from the threads that create
/// bodies or change their layers, so it must be safe to call concurrently.
class BroadPhaseLayerInterface : public NonCopyable
{
public:
    /// Made by the application, which implements the mapping.
    BroadPhaseLayerInterface() = default;
    /// Destroyed by the application after the physics system that uses it.
    virtual ~BroadPhaseLayerInterface() = default;

    /// How many broad-phase layers the mapping uses; layers run from 0 to this minus 1.
    virtual uint GetNumBroadPhaseLayers() const = 0;
    /// The broad-phase layer of bodies in inLayer; asked when a body is made or changes layer.
    virtual BroadPhaseLayer GetBroadPhaseLayer(ObjectLayer inLayer) const = 0;
};

} // namespace JPH
