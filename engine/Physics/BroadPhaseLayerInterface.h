#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Physics/BroadPhaseLayer.h"
#include "engine/Physics/ObjectLayer.h"

namespace JPH {

// Maps the application's object layers onto broad-phase layers.
class BroadPhaseLayerInterface : public NonCopyable
{
public:
    BroadPhaseLayerInterface() = default;
    virtual ~BroadPhaseLayerInterface() = default;

    virtual uint GetNumBroadPhaseLayers() const = 0;
    virtual BroadPhaseLayer GetBroadPhaseLayer(ObjectLayer inLayer) const = 0;
};

} // namespace JPH
