#pragma once

#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"

namespace Quilex::Physics
{

// What body control applies to one body in every physics step.
struct BodyControlState
{
    JPH::Quat targetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    JPH::Vec3 movement{0.0f, 0.0f, 0.0f};
    float rotationRate = 1.0f;
};

} // namespace Quilex::Physics
