#pragma once

#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/Shape.h"
#include "engine/Shapes/ShapeSettings.h"

namespace JPH {

/// A convex shape of uniform density with a material.
class ConvexShape : public Shape
{
public:
    /// Density (kg/m^3) of a shape that was given none: that of water.
    static constexpr float cDefaultDensity = 1000.0f;

    /// Keeps a reference to inMaterial; null stands for the default material.
    ConvexShape(EShapeSubType inSubType, const PhysicsMaterial* inMaterial);
    /// Releases the reference to the material.
    ~ConvexShape() override;

    /// Density (kg/m^3) from which the mass properties follow.
    float GetDensity() const { return mDensity; }
    /// Sets the density (kg/m^3), taken as given. Call it only while building the shape,
    /// before any body uses it and before it is shared between threads.
    void SetDensity(float inDensity) { mDensity = inDensity; }

    /// The material given at construction, or the default material when none was given.
    const PhysicsMaterial* GetMaterial() const override;

private:
    float mDensity = cDefaultDensity;
    RefConst<PhysicsMaterial> mMaterial;
};

/// Settings shared by the convex shapes built from settings.
class ConvexShapeSettings : public ShapeSettings
{
public:
    /// Sets the density (kg/m^3) that the built shape gets.
    void SetDensity(float inDensity) { mDensity = inDensity; }

    /// Material of the built shape; null stands for the default material.
    RefConst<PhysicsMaterial> mMaterial;
    /// Density (kg/m^3) of the built shape.
    float mDensity = ConvexShape::cDefaultDensity;
};

} // namespace JPH
