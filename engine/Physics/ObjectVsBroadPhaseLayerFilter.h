#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Physics/BroadPhaseLayer.h"
#include "engine/Physics/ObjectLayer.h"

namespace JPH {

// Whether a body of an object layer may meet the bodies of a broad-phase layer.
class ObjectVsBroadPhaseLayerFilter : public NonCopyable
{
public:
    ObjectVsBroadPhaseLayerFilter() = default;
    virtual ~ObjectVsBroadPhaseLayerFilter() = default;

    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer1, [[maybe_unused]] BroadPhaseLayer inLayer2) const
    {
        return true;
    }
};

} // namespace JPH
