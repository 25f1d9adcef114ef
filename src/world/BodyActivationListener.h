#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Math/MathTypes.h"
#include "engine/Body/BodyActivationListener.h"

namespace Quilex::Physics
{

// Keeps each companion's awake state current as Jolt wakes bodies and puts them to sleep.
class BodyActivationListener final : public JPH::BodyActivationListener
{
public:
    void OnBodyActivated(const JPH::BodyID& id, JPH::uint64 bodyUserData) override;
    void OnBodyDeactivated(const JPH::BodyID& id, JPH::uint64 bodyUserData) override;
};

} // namespace Quilex::Physics
