#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

/// Another shape placed at a position and rotation. It adds no level to sub-shape ids. The
/// rotation is kept as given and used normalised.
class RotatedTranslatedShape final : public Shape
{
public:
    /// Places inShape, which must not be null and is referenced, at inPosition (m) and inRotation.
    RotatedTranslatedShape(Vec3 inPosition, Quat inRotation, const Shape* inShape);

    /// The placed shape.
    const Shape* GetInnerShape() const { return mInnerShape.GetPtr(); }
    /// Where the inner shape's origin sits in this shape's space (m).
    Vec3 GetPosition() const { return mPosition; }
    /// Rotation of the inner shape, as given (not normalised).
    Quat GetRotation() const { return mRotation; }

    /// The inner shape's mass properties turned by the rotation.
    MassProperties GetMassProperties() const override;
    /// The inner shape's centre of mass, placed.
    Vec3 GetCenterOfMass() const override;
    /// The box around the inner shape's bounds, placed.
    AABox GetLocalBounds() const override;
    /// Those of the inner shape: this shape takes no bits itself.
    uint GetSubShapeIDBitsRecursive() const override { return mInnerShape->GetSubShapeIDBitsRecursive(); }
    /// The inner shape's material.
    const PhysicsMaterial* GetMaterial() const override { return mInnerShape->GetMaterial(); }

private:
    Vec3 mPosition;
    Quat mRotation;
    RefConst<Shape> mInnerShape;
};

} // namespace JPH
