#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

/// Description of a shape from which Create builds it, or says why it cannot.
class ShapeSettings : public RefTarget<ShapeSettings>
{
public:
    /// Allocated through the engine's memory hooks.
    JPH_OVERRIDE_NEW_DELETE

    /// A built shape, or the reason why it could not be built.
    using ShapeResult = Shape::ShapeResult;

    /// Releases what the settings reference (points, sub-shapes, materials).
    virtual ~ShapeSettings() = default;

    /// Builds a new shape each call, or gives the reason why it cannot be built; the
    /// settings are left unchanged.
    virtual ShapeResult Create() const = 0;

    /// User data given to the built shape.
    uint64 mUserData = 0;
};

} // namespace JPH
