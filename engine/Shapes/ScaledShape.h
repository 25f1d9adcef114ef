#pragma once

#include "engine/Shapes/Shape.h"

namespace JPH {

// Another shape scaled along its local axes. Factors are taken as given; zero and
// negative factors are accepted (the collision geometry keeps a minimal size).
class ScaledShape final : public Shape
{
public:
    ScaledShape(const Shape* inShape, Vec3 inScale);

    const Shape* GetInnerShape() const { return mInnerShape.GetPtr(); }
    Vec3 GetScale() const { return mScale; }

    MassProperties GetMassProperties() const override;
    Vec3 GetCenterOfMass() const override { return mScale * mInnerShape->GetCenterOfMass(); }
    AABox GetLocalBounds() const override { return mInnerShape->GetLocalBounds().Scaled(mScale); }
    uint GetSubShapeIDBitsRecursive() const override { return mInnerShape->GetSubShapeIDBitsRecursive(); }
    const PhysicsMaterial* GetMaterial() const override { return mInnerShape->GetMaterial(); }

private:
    RefConst<Shape> mInnerShape;
    Vec3 mScale;
};

} // namespace JPH
