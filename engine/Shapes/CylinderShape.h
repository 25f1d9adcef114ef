/*
 * Declares a convex shape whose dimensions are fixed at construction, while density and material
 * stay changeable through ConvexShape, so its mass properties are computed on request rather than
 * stored.
 */
#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

// Solid cylinder along the y axis, centred on the origin.
class CylinderShape final : public ConvexShape
{
public:
    static constexpr float cDefaultConvexRadius = 0.05f;

    CylinderShape(float inHalfHeight, float inRadius, float inConvexRadius = cDefaultConvexRadius,
        const PhysicsMaterial* inMaterial = nullptr);

    float GetHalfHeight() const { return mHalfHeight; }
    float GetRadius() const { return mRadius; }
    float GetConvexRadius() const { return mConvexRadius; }

    MassProperties GetMassProperties() const override;
    AABox GetLocalBounds() const override;

private:
    // Distance from the origin to either flat face.
    float mHalfHeight;
    float mRadius;
    float mConvexRadius;
};

} // namespace JPH
