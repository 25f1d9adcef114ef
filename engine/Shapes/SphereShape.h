#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

/// Solid sphere centred on the origin.
class SphereShape final : public ConvexShape
{
public:
    /// A sphere of inRadius (m); a null inMaterial stands for the default material.
    explicit SphereShape(float inRadius, const PhysicsMaterial* inMaterial = nullptr);

    /// Radius of the sphere (m).
    float GetRadius() const { return mRadius; }

    /// Density times the sphere's volume.
    MassProperties GetMassProperties() const override;
    /// The cube around the sphere: the radius along each axis.
    AABox GetLocalBounds() const override;

private:
    float mRadius;
};

} // namespace JPH
