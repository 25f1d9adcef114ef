#pragma once

#include "engine/Shapes/ConvexShape.h"

namespace JPH {

/// Axis-aligned box centred on the origin. The convex radius rounds its edges inside the
/// half extents: the box still reaches its half extents.
class BoxShape final : public ConvexShape
{
public:
    /// Edge rounding (m) used when the caller gives none.
    static constexpr float cDefaultConvexRadius = 0.05f;

    /// inHalfExtent: half the box's size along each axis (m). inConvexRadius: edge rounding
    /// (m), taken as given. A null inMaterial stands for the default material.
    explicit BoxShape(
        Vec3 inHalfExtent, float inConvexRadius = cDefaultConvexRadius, const PhysicsMaterial* inMaterial = nullptr);

    /// Half the box's size along each local axis (m).
    Vec3 GetHalfExtent() const { return mHalfExtent; }
    /// Radius (m) by which the edges and corners are rounded inside the half extents.
    float GetConvexRadius() const { return mConvexRadius; }

    /// Density times the volume of the whole box; the convex radius does not shrink it.
    MassProperties GetMassProperties() const override;
    /// The box itself: minus to plus the half extents.
    AABox GetLocalBounds() const override;

private:
    Vec3 mHalfExtent;
    float mConvexRadius;
};

} // namespace JPH
