#pragma once

#include "engine/Core/STLAllocator.h"
#include "engine/Shapes/ConvexShape.h"

#include <vector>

namespace JPH {

// Settings of a convex hull: the hull of mPoints, rounded by a convex radius of at most
// mMaxConvexRadius that stays inside the points' hull.
class ConvexHullShapeSettings final : public ConvexShapeSettings
{
public:
    static constexpr float cDefaultConvexRadius = 0.05f;
    // Most points a hull is built from.
    static constexpr size_t cMaxPoints = 1u << 24;

    ConvexHullShapeSettings() = default;
    ConvexHullShapeSettings(const Vec3* inPoints, int inNumPoints, float inMaxConvexRadius = cDefaultConvexRadius,
        const PhysicsMaterial* inMaterial = nullptr);

    // Refuses fewer than three points, more than cMaxPoints, points that span no triangle,
    // non-finite points and a negative convex radius.
    ShapeResult Create() const override;

    std::vector<Vec3, STLAllocator<Vec3>> mPoints;
    float mMaxConvexRadius = cDefaultConvexRadius;
    float mMaxErrorConvexRadius = 0.05f;
    float mHullTolerance = 1.0e-3f;
};

class ConvexHullShape final : public ConvexShape
{
public:
    using PointList = std::vector<Vec3, STLAllocator<Vec3>>;

    // A hull's vertices, its faces split into triangles (three indices each), and its
    // convex radius; built by ConvexHullShapeSettings::Create.
    ConvexHullShape(PointList inPoints, std::vector<uint32> inTriangles, float inConvexRadius,
        const PhysicsMaterial* inMaterial);

    uint GetNumPoints() const { return uint(mPoints.size()); }
    Vec3 GetPoint(uint inIndex) const { return mPoints[inIndex]; }
    const PointList& GetPoints() const { return mPoints; }
    float GetConvexRadius() const { return mConvexRadius; }
    float GetVolume() const { return mVolume; }

    // Density times the integrals over the hull's volume.
    MassProperties GetMassProperties() const override;
    Vec3 GetCenterOfMass() const override { return mCenterOfMass; }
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
