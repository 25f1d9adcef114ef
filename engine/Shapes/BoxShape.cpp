/*
 * Derives a solid box's mass properties and local bounds from its half extents alone; the stored
 * convex radius affects neither.
 */
#include "engine/Shapes/BoxShape.h"

namespace JPH {

BoxShape::BoxShape(Vec3 inHalfExtent, float inConvexRadius, const PhysicsMaterial* inMaterial)
    : ConvexShape(EShapeSubType::Box, inMaterial), mHalfExtent(inHalfExtent), mConvexRadius(inConvexRadius)
{
}

MassProperties BoxShape::GetMassProperties() const
{
    MassProperties properties;
    // Doubling turns half extents (1, 2, 3) into full sides (2, 4, 6).
    properties.SetMassAndInertiaOfSolidBox(2.0f * mHalfExtent, GetDensity());
    return properties;
}

AABox BoxShape::GetLocalBounds() const { return AABox(-mHalfExtent, mHalfExtent); }

} // namespace JPH
