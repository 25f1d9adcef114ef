#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Shapes/SubShapeID.h"

#include <cfloat>

namespace JPH {

/// One ray hit: the body, where along the ray (the hit point is origin + fraction x
/// direction) and the sub-shape of the body's shape that was hit.
struct RayCastResult
{
    /// The body hit.
    BodyID mBodyID;
    /// Where along the ray, from 0 (origin) to 1 (end); starts just beyond 1, meaning no hit.
    float mFraction = 1.0f + FLT_EPSILON;
    /// Which part of the body's shape was hit (empty for a shape without parts).
    SubShapeID mSubShapeID2;
};

} // namespace JPH
