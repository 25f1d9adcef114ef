#pragma once

#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

/// Which object layers a query hits; the default hits all.
class ObjectLayerFilter : public NonCopyable
{
public:
    /// Owned by the caller of the query; it lives for the query only.
    virtual ~ObjectLayerFilter() = default;
    /// False to skip every body of the object layer; runs under the query's world lock.
    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer) const { return true; }
};

} // namespace JPH
