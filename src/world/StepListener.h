#pragma once

#include "engine/Physics/PhysicsStepListener.h"

namespace Quilex::Physics {

class PhysicalWorld;

/// Runs the world's own per-step work inside each physics update.
class StepListener final : public JPH::PhysicsStepListener
{
public:
    /// owner owns the listener and outlives it.
    explicit StepListener(PhysicalWorld& owner) : world(owner) {}

    /// Hands the step of deltaTime seconds to the world's PerformPhysicsStepOperations.
    void OnStep(float deltaTime, JPH::PhysicsSystem& physicsSystem) override;

private:
    PhysicalWorld& world;
};

} // namespace Quilex::Physics
