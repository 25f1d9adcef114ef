#pragma once

#include "engine/Shapes/CompoundShape.h"

namespace JPH {

/// Settings of a compound built for later changes; the layer builds it as a static one.
class MutableCompoundShapeSettings final : public CompoundShapeSettings
{
public:
    /// Builds a MutableCompoundShape of the sub-shapes, or refuses as BuildSubShapes says.
    ShapeResult Create() const override;
};

/// A compound whose sub-shape type says it may change; the layer offers no calls that
/// change it, so it behaves as a StaticCompoundShape.
class MutableCompoundShape final : public CompoundShape
{
public:
    /// Takes checked sub-shapes; made by MutableCompoundShapeSettings::Create.
    explicit MutableCompoundShape(SubShapes inSubShapes);
};

} // namespace JPH
