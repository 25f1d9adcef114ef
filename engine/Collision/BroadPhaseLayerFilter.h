#pragma once

#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

/// Which broad-phase layers a query visits; the default visits all.
class BroadPhaseLayerFilter : public NonCopyable
{
public:
    /// Owned by the caller of the query; it lives for the query only.
    virtual ~BroadPhaseLayerFilter() = default;
    /// False to skip every body of the layer; runs under the query's world lock.
    virtual bool ShouldCollide([[maybe_unused]] BroadPhaseLayer inLayer) const { return true; }
};

} // namespace JPH
