#pragma once

#include "engine/Shapes/Shape.h"

namespace Quilex::Physics {

/// The angular velocity (rad/s) that torque (N m) gives the shape over deltaTime seconds,
/// through the inverse of its inertia (as a 4x4 matrix; a singular inertia gives NaN components).
JPH::Vec3 CalculateResultingAngularVelocity(const JPH::Shape& shape, JPH::Vec3 torque, float deltaTime);

} // namespace Quilex::Physics
