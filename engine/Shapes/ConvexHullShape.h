#pragma once

#include "engine/Core/STLAllocator.h"
#include "engine/Shapes/ConvexShape.h"

#include <vector>

namespace JPH {

/// Settings of a convex hull: the hull of mPoints, rounded by a convex radius of at most
/// mMaxConvexRadius that stays inside the points' hull.
class ConvexHullShapeSettings final : public ConvexShapeSettings
{
public:
    /// Largest rounding (m) used when the caller gives none.
    static constexpr float cDefaultConvexRadius = 0.05f;
    /// Most points a hull is built from.
    static constexpr size_t cMaxPoints = 1u << 24;

    /// Empty settings, to be filled through the public members.
    ConvexHullShapeSettings() = default;
    /// Copies inNumPoints points from inPoints (inNumPoints must not be negative); a null
    /// inMaterial stands for the default material.
    ConvexHullShapeSettings(const Vec3* inPoints, int inNumPoints, float inMaxConvexRadius = cDefaultConvexRadius,
        const PhysicsMaterial* inMaterial = nullptr);

    /// Refuses fewer than three points, more than cMaxPoints, points that span no triangle,
    /// non-finite points and a negative or non-finite convex radius.
    ShapeResult Create() const override;

    /// Points in shape space (m) whose hull is the shape; inner points are dropped.
    std::vector<Vec3, STLAllocator<Vec3>> mPoints;
    /// Most rounding (m); the hull gets less when it is too thin to shrink by this much.
    float mMaxConvexRadius = cDefaultConvexRadius;
    /// Accepted for interface compatibility; the hull is built without it.
    float mMaxErrorConvexRadius = 0.05f;
    /// Accepted for interface compatibility; the hull is built without it.
    float mHullTolerance = 1.0e-3f;
};

/// Convex hull of a point set, with exact volume, centre of mass and inertia.
class ConvexHullShape final : public ConvexShape
{
public:
    /// The hull's vertices in shape space (m).
    using PointList = std::vector<Vec3, STLAllocator<Vec3>>;

    /// A hull's vertices, its faces split into triangles (three indices each), and its
    /// convex radius; built by ConvexHullShapeSettings::Create.
    ConvexHullShape(
        PointList inPoints, std::vector<uint32> inTriangles, float inConvexRadius, const PhysicsMaterial* inMaterial);

    /// Number of hull vertices.
    uint GetNumPoints() const { return uint(mPoints.size()); }
    /// The hull vertex at inIndex (below GetNumPoints()), in shape space (m).
    Vec3 GetPoint(uint inIndex) const { return mPoints[inIndex]; }
    /// All hull vertices in shape space (m).
    const PointList& GetPoints() const { return mPoints; }
    /// Rounding (m) that the collision geometry applies inside the vertices' hull.
    float GetConvexRadius() const { return mConvexRadius; }
    /// Volume (m^3) enclosed by the vertices.
    float GetVolume() const { return mVolume; }

    /// Density times the integrals over the hull's volume.
    MassProperties GetMassProperties() const override;
    /// Centre of the hull's volume in shape space.
    Vec3 GetCenterOfMass() const override { return mCenterOfMass; }
    /// The box around the hull's vertices.
    AABox GetLocalBounds() const override { return mBounds; }

private:
    void IntegrateVolume(const std::vector<uint32>& inTriangles);

    PointList mPoints;
    float mConvexRadius;
    float mVolume = 0.0f;
    Vec3 mCenterOfMass;
    Mat44 mUnitDensityInertia = Mat44::sZero();
    AABox mBounds;
};

} // namespace JPH
