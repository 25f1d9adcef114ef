#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

// Cylinder along the y axis with a hemisphere on each end, centred on the origin.
class CapsuleShape final : public ConvexShape
{
public:
    CapsuleShape(float inHalfHeightOfCylinder, float inRadius, const PhysicsMaterial* inMaterial = nullptr);

    float GetHalfHeightOfCylinder() const { return mHalfHeightOfCylinder; }
    float GetRadius() const { return mRadius; }

    MassProperties GetMassProperties() const override;
    AABox GetLocalBounds() const override;

private:
    float mHalfHeightOfCylinder;
    float mRadius;
};

} // namespace JPH
