#pragma once

#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"

namespace Quilex::Physics {

/// What body control applies to one body in every physics step; owned by the body while
/// control is on. The host changes it only while no step of the body's world runs.
struct BodyControlState
{
    /// Rotation the body is turned toward.
    JPH::Quat targetRotation{0.0f, 0.0f, 0.0f, 0.0f};
    /// World-space impulse (kg m/s) applied per 1/60 s of simulated time.
    JPH::Vec3 movement{0.0f, 0.0f, 0.0f};
    /// Greater than 0: the turning speed (rad/s) is the remaining angle divided by it, so
    /// larger values turn more slowly.
    float rotationRate = 1.0f;
};

} // namespace Quilex::Physics
