#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

/// Cylinder along the y axis with a hemisphere on each end, centred on the origin.
class CapsuleShape final : public ConvexShape
{
public:
    /// inHalfHeightOfCylinder: half the length of the straight section (m); inRadius: radius of
    /// the cylinder and the hemispheres (m). A null inMaterial stands for the default material.
    CapsuleShape(float inHalfHeightOfCylinder, float inRadius, const PhysicsMaterial* inMaterial = nullptr);

    /// Half the length of the straight section (m), without the hemispheres.
    float GetHalfHeightOfCylinder() const { return mHalfHeightOfCylinder; }
    /// Radius of the cylinder and of both hemispheres (m).
    float GetRadius() const { return mRadius; }

    /// Density times the volume of the cylinder and both hemispheres.
    MassProperties GetMassProperties() const override;
    /// The capsule's box: the radius across, half height plus radius along y.
    AABox GetLocalBounds() const override;

private:
    float mHalfHeightOfCylinder;
    float mRadius;
};

} // namespace JPH
