#pragma once

namespace JPH {

class PhysicsSystem;

/// Called once per collision step of every physics update, from one physics job, before
/// the step's collision work.
class PhysicsStepListener
{
public:
    /// The application owns the listener; it must outlive the system it is added to.
    virtual ~PhysicsStepListener() = default;

    /// inDeltaTime: the length of this collision step (s), the update's time divided by its
    /// collision steps; inPhysicsSystem: the system being updated.
    virtual void OnStep(float inDeltaTime, PhysicsSystem& inPhysicsSystem) = 0;
};

} // namespace JPH
