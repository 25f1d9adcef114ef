#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

// Another shape placed at a position and rotation. It adds no level to sub-shape ids. The
// rotation is kept as given and used normalised.
class RotatedTranslatedShape final : public Shape
{
public:
    RotatedTranslatedShape(Vec3 inPosition, Quat inRotation, const Shape* inShape);

    const Shape* GetInnerShape() const { return mInnerShape.GetPtr(); }
    Vec3 GetPosition() const { return mPosition; }
    Quat GetRotation() const { return mRotation; }

    MassProperties GetMassProperties() const override;
    Vec3 GetCenterOfMass() const override;
    AABox GetLocalBounds() const override;
    uint GetSubShapeIDBitsRecursive() const override { return mInnerShape->GetSubShapeIDBitsRecursive(); }
    const PhysicsMaterial* GetMaterial() const override { return mInnerShape->GetMaterial(); }

private:
    Vec3 mPosition;
    Quat mRotation;
    RefConst<Shape> mInnerShape;
};

} // namespace JPH
