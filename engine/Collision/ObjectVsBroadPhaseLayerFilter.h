#pragma once

#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

/// Whether a body of an object layer may meet the bodies of a broad-phase layer. The
/// application owns it; it must outlive the physics system it is given to.
class ObjectVsBroadPhaseLayerFilter : public NonCopyable
{
public:
    /// A filter that lets every layer meet every broad-phase layer unless a subclass says otherwise.
    ObjectVsBroadPhaseLayerFilter() = default;
    /// Destroyed by the application after the physics system that uses it.
    virtual ~ObjectVsBroadPhaseLayerFilter() = default;

    /// Asked, together with the object layer pair filter, when the broad phase meets a new
    /// pair of bodies; keep it free of side effects.
    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer1, [[maybe_unused]] BroadPhaseLayer inLayer2) const
    {
        return true;
    }
};

} // namespace JPH
