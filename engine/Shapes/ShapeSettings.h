#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

// Description of a shape from which Create builds it, or says why it cannot.
class ShapeSettings : public RefTarget<ShapeSettings>
{
public:
    JPH_OVERRIDE_NEW_DELETE

    using ShapeResult = Shape::ShapeResult;

    virtual ~ShapeSettings() = default;

    // Builds the shape, or gives the reason why it cannot be built.
    virtual ShapeResult Create() const = 0;

    // User data given to the built shape.
    uint64 mUserData = 0;
};

} // namespace JPH
