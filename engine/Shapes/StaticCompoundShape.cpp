/*
 * Creates the compound through the shared CreateCompound template; the constructor moves the
 * sub-shapes into CompoundShape under the static sub-type, without checking them again.
 */
#include "engine/Shapes/StaticCompoundShape.h"

namespace JPH {

StaticCompoundShapeSettings::ShapeResult StaticCompoundShapeSettings::Create() const
{
    return CreateCompound<StaticCompoundShape>();
}

StaticCompoundShapeSettings::ShapeResult StaticCompoundShapeSettings::Create(TempAllocator&) const { return Create(); }

StaticCompoundShape::StaticCompoundShape(SubShapes inSubShapes)
    : CompoundShape(EShapeSubType::StaticCompound, std::move(inSubShapes))
{
}

} // namespace JPH
