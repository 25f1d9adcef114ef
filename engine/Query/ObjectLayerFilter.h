#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Physics/ObjectLayer.h"

namespace JPH {

// Which object layers a query hits; the default hits all.
class ObjectLayerFilter : public NonCopyable
{
public:
    virtual ~ObjectLayerFilter() = default;
    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer) const { return true; }
};

} // namespace JPH
