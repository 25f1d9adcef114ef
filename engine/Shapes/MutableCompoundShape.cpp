/*
 * Builds a compound from its settings: the sub-shape list is filled first, then moved into the new
 * shape, which is handed out carrying the settings' user data.
 */
#include "engine/Shapes/MutableCompoundShape.h"

namespace JPH {

MutableCompoundShapeSettings::ShapeResult MutableCompoundShapeSettings::Create() const
{
    ShapeResult result;
    CompoundShape::SubShapes subShapes;
    if (!BuildSubShapes(subShapes, result))
        return result;
    Ref<Shape> shape = new MutableCompoundShape(std::move(subShapes));
    shape->SetUserData(mUserData);
    result.Set(std::move(shape));
    return result;
}

MutableCompoundShape::MutableCompoundShape(SubShapes inSubShapes)
    : CompoundShape(EShapeSubType::MutableCompound, std::move(inSubShapes))
{
}

} // namespace JPH
