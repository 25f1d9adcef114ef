/*
 * Answers mass, centre of mass and bounds by asking the inner shape on each call and placing the
 * result.
 */
#include "engine/Shapes/RotatedTranslatedShape.h"

namespace JPH {

RotatedTranslatedShape::RotatedTranslatedShape(Vec3 inPosition, Quat inRotation, const Shape* inShape)
    : Shape(EShapeType::Decorated, EShapeSubType::RotatedTranslated), mPosition(inPosition), mRotation(inRotation),
      mInnerShape(inShape)
{
    mNestingDepth = mInnerShape->GetNestingDepth() + 1;
}

MassProperties RotatedTranslatedShape::GetMassProperties() const
{
    MassProperties properties = mInnerShape->GetMassProperties();
    // Only the rotation matters here: the inertia is taken about the centre of mass, so moving the
    // shape leaves it unchanged.
    properties.Rotate(Mat44::sRotation(mRotation.Normalized()));
    return properties;
}

Vec3 RotatedTranslatedShape::GetCenterOfMass() const
{
    return mPosition + mRotation.Normalized() * mInnerShape->GetCenterOfMass();
}

AABox RotatedTranslatedShape::GetLocalBounds() const
{
    return mInnerShape->GetLocalBounds().Transformed(Mat44::sRotationTranslation(mRotation.Normalized(), mPosition));
}

} // namespace JPH
