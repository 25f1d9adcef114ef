#pragma once

namespace JPH {

class PhysicsSystem;

// Called once per collision step of every physics update, from one physics job, before
// the step's collision work.
class PhysicsStepListener
{
public:
    virtual ~PhysicsStepListener() = default;

    virtual void OnStep(float inDeltaTime, PhysicsSystem& inPhysicsSystem) = 0;
};

} // namespace JPH
