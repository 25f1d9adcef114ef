#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

/// Another shape scaled along its local axes. Factors are taken as given; zero and
/// negative factors are accepted (the collision geometry keeps a minimal size).
class ScaledShape final : public Shape
{
public:
    /// Scales inShape, which must not be null and is referenced, by inScale per local axis.
    ScaledShape(const Shape* inShape, Vec3 inScale);

    /// The shape being scaled.
    const Shape* GetInnerShape() const { return mInnerShape.GetPtr(); }
    /// Scale factors along the inner shape's x, y and z axes.
    Vec3 GetScale() const { return mScale; }

    /// The inner shape's mass properties for the scaled geometry at the same density.
    MassProperties GetMassProperties() const override;
    /// The inner shape's centre of mass, scaled.
    Vec3 GetCenterOfMass() const override { return mScale * mInnerShape->GetCenterOfMass(); }
    /// The inner shape's bounds, scaled.
    AABox GetLocalBounds() const override { return mInnerShape->GetLocalBounds().Scaled(mScale); }
    /// Those of the inner shape: scaling adds no level to sub-shape ids.
    uint GetSubShapeIDBitsRecursive() const override { return mInnerShape->GetSubShapeIDBitsRecursive(); }
    /// The inner shape's material.
    const PhysicsMaterial* GetMaterial() const override { return mInnerShape->GetMaterial(); }

private:
    RefConst<Shape> mInnerShape;
    Vec3 mScale;
};

} // namespace JPH
