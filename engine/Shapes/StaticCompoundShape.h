#pragma once

#include "engine/Shapes/CompoundShape.h"

namespace JPH {

class TempAllocator;

/// Settings of a compound that never changes after it is built.
class StaticCompoundShapeSettings final : public CompoundShapeSettings
{
public:
    /// A single sub-shape builds no compound: the sub-shape itself when it sits at the
    /// origin unrotated, otherwise a RotatedTranslatedShape around it.
    ShapeResult Create() const override;
    /// The same; the build needs no scratch memory of the allocator.
    ShapeResult Create(TempAllocator& inTempAllocator) const;
};

/// A compound of two or more sub-shapes that stays as it was built.
class StaticCompoundShape final : public CompoundShape
{
public:
    /// Takes checked sub-shapes; made by StaticCompoundShapeSettings::Create.
    explicit StaticCompoundShape(SubShapes inSubShapes);
};

} // namespace JPH
