#pragma once

#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

/// Whether bodies of two object layers may collide. The application owns it; it must
/// outlive the physics system it is given to.
class ObjectLayerPairFilter : public NonCopyable
{
public:
    /// A filter that lets every pair of layers collide unless a subclass says otherwise.
    ObjectLayerPairFilter() = default;
    /// Destroyed by the application after the physics system that uses it.
    virtual ~ObjectLayerPairFilter() = default;

    /// Asked when the broad phase meets a new pair of bodies, in both orders of the pair;
    /// either order allowed by both filters lets the pair collide. Keep it free of side effects.
    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer1, [[maybe_unused]] ObjectLayer inLayer2) const
    {
        return true;
    }
};

} // namespace JPH
