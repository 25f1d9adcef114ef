/*
 * Computes a solid cylinder's mass, inertia and box in closed form from its radius, half height
 * and density, leaving the convex radius out.
 */
#include "engine/Shapes/CylinderShape.h"

namespace JPH {

CylinderShape::CylinderShape(
    float inHalfHeight, float inRadius, float inConvexRadius, const PhysicsMaterial* inMaterial)
    : ConvexShape(EShapeSubType::Cylinder, inMaterial), mHalfHeight(inHalfHeight), mRadius(inRadius),
      mConvexRadius(inConvexRadius)
{
}

MassProperties CylinderShape::GetMassProperties() const
{
    MassProperties properties;
    const float radiusSq = mRadius * mRadius;
    const float height = 2.0f * mHalfHeight;
    properties.mMass = GetDensity() * JPH_PI * radiusSq * height;
    // The tensor is about the centre, with y as the axis. Radius 1 and half height 1 give mass * 7
    // / 12 across and mass / 2 along.
    const float across = properties.mMass * (3.0f * radiusSq + height * height) / 12.0f;
    const float along = 0.5f * properties.mMass * radiusSq;
    properties.mInertia = MassProperties::sInertiaTensor(across, along, across);
    return properties;
}

AABox CylinderShape::GetLocalBounds() const
{
    const Vec3 extent(mRadius, mHalfHeight, mRadius);
    return AABox(-extent, extent);
}

} // namespace JPH
