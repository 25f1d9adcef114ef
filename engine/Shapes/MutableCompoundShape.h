#pragma once

#include "engine/Shapes/CompoundShape.h"

namespace JPH {

// Settings of a compound built for later changes; the layer builds it like a static one
// but keeps a compound also for a single sub-shape.
class MutableCompoundShapeSettings final : public CompoundShapeSettings
{
public:
    ShapeResult Create() const override;
};

class MutableCompoundShape final : public CompoundShape
{
public:
    explicit MutableCompoundShape(SubShapes inSubShapes);
};

} // namespace JPH
