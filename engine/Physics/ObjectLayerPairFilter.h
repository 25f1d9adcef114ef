#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Physics/ObjectLayer.h"

namespace JPH {

// Whether bodies of two object layers may collide.
class ObjectLayerPairFilter : public NonCopyable
{
public:
    ObjectLayerPairFilter() = default;
    virtual ~ObjectLayerPairFilter() = default;

    virtual bool ShouldCollide([[maybe_unused]] ObjectLayer inLayer1, [[maybe_unused]] ObjectLayer inLayer2) const
    {
        return true;
    }
};

} // namespace JPH
