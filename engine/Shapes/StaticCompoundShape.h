#pragma once

#include "engine/Shapes/CompoundShape.h"

namespace JPH {

class TempAllocator;

/// Settings of a compound that never changes after it is built.
class StaticCompoundShapeSettings final : public CompoundShapeSettings
{
public:
    /// Builds a StaticCompoundShape of the sub-shapes (also of a single one), or refuses as
    /// BuildSubShapes says.
    ShapeResult Create() const override;
    /// The same; the build needs no scratch memory of the allocator.
    ShapeResult Create(TempAllocator& inTempAllocator) const;
};

/// A compound of one or more sub-shapes that stays as it was built.
class StaticCompoundShape final : public CompoundShape
{
public:
    /// Takes checked sub-shapes; made by StaticCompoundShapeSettings::Create.
    explicit StaticCompoundShape(SubShapes inSubShapes);
};

} // namespace JPH
