/*
 * Answers for mass by rescaling a copy of the inner shape's properties on each call.
 */
#include "engine/Shapes/ScaledShape.h"

namespace JPH {

ScaledShape::ScaledShape(const Shape* inShape, Vec3 inScale)
    : Shape(EShapeType::Decorated, EShapeSubType::Scaled), mInnerShape(inShape), mScale(inScale)
{
    // Wrapping a leaf, whose depth is 0, gives 1.
    mNestingDepth = mInnerShape->GetNestingDepth() + 1;
}

MassProperties ScaledShape::GetMassProperties() const
{
    MassProperties properties = mInnerShape->GetMassProperties();
    properties.ScaleGeometry(mScale);
    return properties;
}

} // namespace JPH
