#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Math/Vec3.h"

namespace Quilex::Physics {

/// The nearest hit of a ray; when hit is false the other fields are not set.
struct ClosestRayHit
{
    /// The Jolt body that was hit.
    JPH::BodyID body;
    /// World position of the hit, start + ray * fraction, in single precision (metres).
    JPH::Vec3 hitPosition;
    /// Where along the ray the hit lies: 0 at its start, 1 at its end.
    float fraction;
    /// Whether the ray hit a body.
    bool hit;
};

} // namespace Quilex::Physics
