/*
 * Creates the compound through the shared CreateCompound template; the class itself adds only its
 * sub-type, passed to CompoundShape.
 */
#include "engine/Shapes/MutableCompoundShape.h"

namespace JPH {

MutableCompoundShapeSettings::ShapeResult MutableCompoundShapeSettings::Create() const
{
    return CreateCompound<MutableCompoundShape>();
}

MutableCompoundShape::MutableCompoundShape(SubShapes inSubShapes)
    : CompoundShape(EShapeSubType::MutableCompound, std::move(inSubShapes))
{
}

} // namespace JPH
