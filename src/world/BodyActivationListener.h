#pragma once

#include "engine/Body/BodyActivationListener.h"
#include "engine/Collision/BodyID.h"
#include "engine/Math/MathTypes.h"

namespace Quilex::Physics {

/// Keeps each companion's awake state current as Jolt wakes bodies and puts them to sleep.
/// Jolt calls it on physics job threads and on threads that add, wake or remove bodies.
class BodyActivationListener final : public JPH::BodyActivationListener
{
public:
    /// Marks the companion named by bodyUserData awake; a body without companion is skipped.
    void OnBodyActivated(const JPH::BodyID& id, JPH::uint64 bodyUserData) override;
    /// Marks the companion named by bodyUserData asleep; a body without companion is skipped.
    void OnBodyDeactivated(const JPH::BodyID& id, JPH::uint64 bodyUserData) override;
};

} // namespace Quilex::Physics
