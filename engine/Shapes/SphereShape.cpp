/*
 * Computes the mass, inertia and bounds of a solid sphere centred on the origin from its radius
 * and density.
 */
#include "engine/Shapes/SphereShape.h"

namespace JPH {

SphereShape::SphereShape(float inRadius, const PhysicsMaterial* inMaterial)
    : ConvexShape(EShapeSubType::Sphere, inMaterial), mRadius(inRadius)
{
}

MassProperties SphereShape::GetMassProperties() const
{
    MassProperties properties;
    const float radiusSq = mRadius * mRadius;
    // Radius 0.5 at density 1000 gives a mass of about 523.6 and a moment of about 52.4.
    properties.mMass = GetDensity() * (4.0f / 3.0f) * JPH_PI * radiusSq * mRadius;
    const float moment = 0.4f * properties.mMass * radiusSq;
    properties.mInertia = MassProperties::sInertiaTensor(moment, moment, moment);
    return properties;
}

AABox SphereShape::GetLocalBounds() const
{
    const Vec3 extent = Vec3::sReplicate(mRadius);
    return AABox(-extent, extent);
}

} // namespace JPH
