#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"
#include "engine/Shapes/SubShapeID.h"

namespace JPH {

// The contact points of one manifold, relative to its base offset.
class ContactPoints
{
public:
    static constexpr uint cMaxPoints = 8;

    uint size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    void clear() { mSize = 0; }
    // Ignored when full.
    void push_back(Vec3 inPoint)
    {
        if (mSize < cMaxPoints)
            mPoints[mSize++] = inPoint;
    }
    Vec3 operator[](uint inIndex) const { return mPoints[inIndex]; }
    Vec3& operator[](uint inIndex) { return mPoints[inIndex]; }
    const Vec3* begin() const { return mPoints; }
    const Vec3* end() const { return mPoints + mSize; }

private:
    Vec3 mPoints[cMaxPoints];
    uint mSize = 0;
};

// The contact between one sub-shape of body 1 and one sub-shape of body 2 in one step.
class ContactManifold
{
public:
    // Origin of the relative contact points (the centre of mass of body 1).
    RVec3 mBaseOffset = RVec3::sZero();
    // Direction along which body 2 leaves the contact on the shortest path.
    Vec3 mWorldSpaceNormal = Vec3::sZero();
    // Largest penetration of the points: positive when the bodies overlap, negative when
    // they are within contact distance but apart.
    float mPenetrationDepth = 0.0f;
    SubShapeID mSubShapeID1;
    SubShapeID mSubShapeID2;
    ContactPoints mRelativeContactPointsOn1;
    ContactPoints mRelativeContactPointsOn2;
};

} // namespace JPH
