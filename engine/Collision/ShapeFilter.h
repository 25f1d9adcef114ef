#pragma once

#include "engine/Core/NonCopyable.h"
#include "engine/Shapes/SubShapeID.h"

namespace JPH {

class Shape;

/// Which sub-shapes of a body's shape a query hits; the default hits all.
class ShapeFilter : public NonCopyable
{
public:
    /// Owned by the caller of the query; it lives for the query only.
    virtual ~ShapeFilter() = default;
    /// False to skip the sub-shape inSubShapeID of inShape (the body's shape).
    virtual bool ShouldCollide(
        [[maybe_unused]] const Shape* inShape, [[maybe_unused]] const SubShapeID& inSubShapeID) const
    {
        return true;
    }
};

} // namespace JPH
