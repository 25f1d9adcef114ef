#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"

namespace JPH {

/// A ray segment in world space: from mOrigin along mDirection, whose length is the length
/// of the segment searched (it is not normalised).
struct RRayCast
{
    /// A ray of length zero at the origin.
    RRayCast() = default;
    /// The segment from inOrigin to inOrigin + inDirection.
    RRayCast(RVec3 inOrigin, Vec3 inDirection) : mOrigin(inOrigin), mDirection(inDirection) {}

    /// Start of the segment in world space, in metres.
    RVec3 mOrigin = RVec3::sZero();
    /// Offset from the start to the end of the segment, in metres.
    Vec3 mDirection = Vec3::sZero();
};

} // namespace JPH
