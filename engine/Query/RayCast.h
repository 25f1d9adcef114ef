#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"

namespace JPH {

// A ray segment in world space: from mOrigin along mDirection, whose length is the length
// of the segment searched (it is not normalised).
struct RRayCast
{
    RRayCast() = default;
    RRayCast(RVec3 inOrigin, Vec3 inDirection) : mOrigin(inOrigin), mDirection(inDirection) {}

    RVec3 mOrigin = RVec3::sZero();
    Vec3 mDirection = Vec3::sZero();
};

} // namespace JPH
