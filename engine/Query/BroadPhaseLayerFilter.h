#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Physics/BroadPhaseLayer.h"

namespace JPH {

// Which broad-phase layers a query visits; the default visits all.
class BroadPhaseLayerFilter : public NonCopyable
{
public:
    virtual ~BroadPhaseLayerFilter() = default;
    virtual bool ShouldCollide([[maybe_unused]] BroadPhaseLayer inLayer) const { return true; }
};

} // namespace JPH
