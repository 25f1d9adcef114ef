#pragma once

// Private to the engine layer: convex hulls of point sets through Bullet's hull computer.

#include "engine/Math/Vec3.h"

#include <vector>

namespace JPH {

/// A point set's hull: its vertices and its faces split into triangles.
struct BulletHull
{
    /// Corner points of the hull, in the points' space.
    std::vector<Vec3> mVertices;
    /// Three indices into mVertices per triangle; the winding follows Bullet's faces.
    std::vector<uint32> mTriangles;

    /// The hull of inPoints, moved inwards by at most inShrink (limited to half the distance
    /// from the centre to the nearest face). Returns the distance actually moved (0 when
    /// inShrink is 0 or the hull could not shrink; the hull is then that of the points).
    static float sCompute(const Vec3* inPoints, size_t inCount, float inShrink, BulletHull& outHull);
};

} // namespace JPH
