#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Math/Vec3.h"
#include "engine/Shapes/SubShapeID.h"

namespace JPH {

/// One contact between two shapes: the deepest points on both surfaces, relative to the
/// base offset the caller names, and how to push shape 2 out of shape 1.
class CollideShapeResult
{
public:
    /// A result with zero points, zero depth, empty sub-shape ids and an invalid body.
    CollideShapeResult() = default;
    /// A result of the given points (relative to the base offset), axis, depth and sub-shapes.
    CollideShapeResult(Vec3 inContactPointOn1, Vec3 inContactPointOn2, Vec3 inPenetrationAxis, float inPenetrationDepth,
        const SubShapeID& inSubShapeID1, const SubShapeID& inSubShapeID2, const BodyID& inBodyID2)
        : mContactPointOn1(inContactPointOn1), mContactPointOn2(inContactPointOn2), mPenetrationAxis(inPenetrationAxis),
          mPenetrationDepth(inPenetrationDepth), mSubShapeID1(inSubShapeID1), mSubShapeID2(inSubShapeID2),
          mBodyID2(inBodyID2)
    {
    }

    /// Deepest point on shape 1's surface (m), relative to the base offset.
    Vec3 mContactPointOn1 = Vec3::sZero();
    /// Deepest point on shape 2's surface (m), relative to the base offset.
    Vec3 mContactPointOn2 = Vec3::sZero();
    /// Direction (not normalised) to move shape 2 out of collision.
    Vec3 mPenetrationAxis = Vec3::sZero();
    /// Positive when the shapes overlap, negative when they are apart.
    float mPenetrationDepth = 0.0f;
    /// The sub-shape of shape 1 that touches.
    SubShapeID mSubShapeID1;
    /// The sub-shape of shape 2 that touches.
    SubShapeID mSubShapeID2;
    /// The body that shape 2 belongs to.
    BodyID mBodyID2;
};

} // namespace JPH
