#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

// Axis-aligned box centred on the origin. The convex radius rounds its edges inside the
// half extents: the box still reaches its half extents.
class BoxShape final : public ConvexShape
{
public:
    static constexpr float cDefaultConvexRadius = 0.05f;

    explicit BoxShape(Vec3 inHalfExtent, float inConvexRadius = cDefaultConvexRadius,
        const PhysicsMaterial* inMaterial = nullptr);

    Vec3 GetHalfExtent() const { return mHalfExtent; }
    float GetConvexRadius() const { return mConvexRadius; }

    // Density times the volume of the whole box; the convex radius does not shrink it.
    MassProperties GetMassProperties() const override;
    AABox GetLocalBounds() const override;

private:
    Vec3 mHalfExtent;
    float mConvexRadius;
};

} // namespace JPH
