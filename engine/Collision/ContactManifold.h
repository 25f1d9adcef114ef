#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"
#include "engine/Shapes/SubShapeID.h"

namespace JPH {

/// The contact points of one manifold, relative to its base offset.
class ContactPoints
{
public:
    /// Most points a manifold holds.
    static constexpr uint cMaxPoints = 8;

    /// Number of points held.
    uint size() const { return mSize; }
    /// True when no point is held.
    bool empty() const { return mSize == 0; }
    /// Drops all points.
    void clear() { mSize = 0; }
    /// Appends a point; ignored when full.
    void push_back(Vec3 inPoint)
    {
        if (mSize < cMaxPoints)
            mPoints[mSize++] = inPoint;
    }
    /// The point at inIndex, which must be below size().
    Vec3 operator[](uint inIndex) const { return mPoints[inIndex]; }
    /// The point at inIndex, which must be below size(), for changing it.
    Vec3& operator[](uint inIndex) { return mPoints[inIndex]; }
    /// First point, for range-for loops.
    const Vec3* begin() const { return mPoints; }
    /// One past the last point held.
    const Vec3* end() const { return mPoints + mSize; }

private:
    Vec3 mPoints[cMaxPoints];
    uint mSize = 0;
};

/// The contact between one sub-shape of body 1 and one sub-shape of body 2 in one step.
class ContactManifold
{
public:
    /// Origin of the relative contact points (the centre of mass of body 1).
    RVec3 mBaseOffset = RVec3::sZero();
    /// Direction along which body 2 leaves the contact on the shortest path.
    Vec3 mWorldSpaceNormal = Vec3::sZero();
    /// Largest penetration of the points: positive when the bodies overlap, negative when
    /// they are within contact distance but apart.
    float mPenetrationDepth = 0.0f;
    /// The sub-shape of body 1's shape that touches.
    SubShapeID mSubShapeID1;
    /// The sub-shape of body 2's shape that touches.
    SubShapeID mSubShapeID2;
    /// Points on body 1's surface (m, world axes), relative to mBaseOffset.
    ContactPoints mRelativeContactPointsOn1;
    /// Points on body 2's surface, paired by index with those on body 1.
    ContactPoints mRelativeContactPointsOn2;
};

} // namespace JPH
