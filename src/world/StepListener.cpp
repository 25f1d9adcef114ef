/*
 * Forwards Jolt's per-step callback to the owning world, which does the work.
 */
#include "world/StepListener.h"

#include "world/PhysicalWorld.h"

namespace Quilex::Physics {

void StepListener::OnStep(float deltaTime, JPH::PhysicsSystem&) { world.PerformPhysicsStepOperations(deltaTime); }

} // namespace Quilex::Physics
