#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Shapes/SubShapeID.h"

namespace JPH {

class Shape;

// Which sub-shapes of a body's shape a query hits; the default hits all.
class ShapeFilter : public NonCopyable
{
public:
    virtual ~ShapeFilter() = default;
    virtual bool ShouldCollide([[maybe_unused]] const Shape* inShape, [[maybe_unused]] const SubShapeID& inSubShapeID) const
    {
        return true;
    }
};

} // namespace JPH
