#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Shapes/SubShapeID.h"

#include <cfloat>

namespace JPH {

// One ray hit: the body, where along the ray (the hit point is origin + fraction x
// direction) and the sub-shape of the body's shape that was hit.
struct RayCastResult
{
    BodyID mBodyID;
    float mFraction = 1.0f + FLT_EPSILON;
    SubShapeID mSubShapeID2;
};

} // namespace JPH
