#pragma once

#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/Shape.h"
#include "engine/Shapes/ShapeSettings.h"

namespace JPH {

// A convex shape of uniform density with a material.
class ConvexShape : public Shape
{
public:
    static constexpr float cDefaultDensity = 1000.0f;

    ConvexShape(EShapeSubType inSubType, const PhysicsMaterial* inMaterial);
    ~ConvexShape() override;

    float GetDensity() const { return mDensity; }
    void SetDensity(float inDensity) { mDensity = inDensity; }

    const PhysicsMaterial* GetMaterial() const override;

private:
    float mDensity = cDefaultDensity;
    RefConst<PhysicsMaterial> mMaterial;
};

// Settings shared by the convex shapes built from settings.
class ConvexShapeSettings : public ShapeSettings
{
public:
    void SetDensity(float inDensity) { mDensity = inDensity; }

    RefConst<PhysicsMaterial> mMaterial;
    float mDensity = ConvexShape::cDefaultDensity;
};

} // namespace JPH
