/*
 * A solid sphere around the origin, described by its radius; its mass also depends on the density
 * of the convex base.
 */
#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

class SphereShape final : public ConvexShape
{
public:
    explicit SphereShape(float inRadius, const PhysicsMaterial* inMaterial = nullptr);

    float GetRadius() const { return mRadius; }

    MassProperties GetMassProperties() const override;
    AABox GetLocalBounds() const override;

private:
    float mRadius;
};

} // namespace JPH
