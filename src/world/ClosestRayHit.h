#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Math/Vec3.h"

namespace Quilex::Physics
{

// The nearest hit of a ray; when hit is false the other fields are not set.
struct ClosestRayHit
{
    JPH::BodyID body;
    JPH::Vec3 hitPosition;
    float fraction;
    bool hit;
};

} // namespace Quilex::Physics
