/*
 * Computes a capsule's mass, inertia and bounds by treating it as a cylinder along y plus two
 * hemispheres that together weigh as much as one sphere.
 */
#include "engine/Shapes/CapsuleShape.h"

namespace JPH {

CapsuleShape::CapsuleShape(float inHalfHeightOfCylinder, float inRadius, const PhysicsMaterial* inMaterial)
    : ConvexShape(EShapeSubType::Capsule, inMaterial), mHalfHeightOfCylinder(inHalfHeightOfCylinder), mRadius(inRadius)
{
}

MassProperties CapsuleShape::GetMassProperties() const
{
    const float r = mRadius, h = mHalfHeightOfCylinder, radiusSq = r * r;
    const float cylinderMass = GetDensity() * JPH_PI * radiusSq * 2.0f * h;
    const float spheresMass = GetDensity() * (4.0f / 3.0f) * JPH_PI * radiusSq * r;

    // The two hemispheres sit with their flat faces at +-h; each one's centre of mass lies
    // 3r/8 beyond its face.
    const float cylinderAcross = cylinderMass * (3.0f * radiusSq + 4.0f * h * h) / 12.0f;
    // Shifting each hemisphere's centre of mass to h + 3r/8 adds h * h + 0.75 * h * r to the
    // sphere's 0.4 * r * r. With r = h = 1 the factor is 2.15; with h = 0 it is a plain sphere's
    // 0.4.
    const float spheresAcross = spheresMass * (0.4f * radiusSq + h * h + 0.75f * h * r);
    const float along = 0.5f * cylinderMass * radiusSq + 0.4f * spheresMass * radiusSq;

    MassProperties properties;
    properties.mMass = cylinderMass + spheresMass;
    const float across = cylinderAcross + spheresAcross;
    // The middle entry is the y axis, along which the capsule lies.
    properties.mInertia = MassProperties::sInertiaTensor(across, along, across);
    return properties;
}

AABox CapsuleShape::GetLocalBounds() const
{
    const Vec3 extent(mRadius, mHalfHeightOfCylinder + mRadius, mRadius);
    return AABox(-extent, extent);
}

} // namespace JPH
