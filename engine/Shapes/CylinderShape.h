#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

/// Solid cylinder along the y axis, centred on the origin.
class CylinderShape final : public ConvexShape
{
public:
    /// Edge rounding (m) used when the caller gives none.
    static constexpr float cDefaultConvexRadius = 0.05f;

    /// inHalfHeight: half the length along y (m); inRadius (m); inConvexRadius: rounding of
    /// the rims inside those sizes (m). A null inMaterial stands for the default material.
    CylinderShape(float inHalfHeight, float inRadius, float inConvexRadius = cDefaultConvexRadius,
        const PhysicsMaterial* inMaterial = nullptr);

    /// Half the length along the y axis (m).
    float GetHalfHeight() const { return mHalfHeight; }
    /// Radius of the round faces (m).
    float GetRadius() const { return mRadius; }
    /// Radius (m) by which the rims are rounded inside the radius and half height.
    float GetConvexRadius() const { return mConvexRadius; }

    /// Density times the volume of the whole cylinder; the convex radius does not shrink it.
    MassProperties GetMassProperties() const override;
    /// The cylinder's box: the radius across, the half height along y.
    AABox GetLocalBounds() const override;

private:
    // Distance from the origin to either flat face.
    float mHalfHeight;
    float mRadius;
    float mConvexRadius;
};

} // namespace JPH
