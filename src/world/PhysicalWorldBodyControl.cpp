#include "core/Logger.h"
#include "engine/Body/BodyLock.h"
#include "engine/Physics/BodyInterface.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicalWorldPimpl.h"

#include <algorithm>
#include <mutex>

namespace Quilex::Physics {

// Does not look for an existing entry; SetBodyControl calls it only when control is newly enabled,
// which keeps a body listed once.
void PhysicalWorld::Pimpl::AddBodyToStepOperations(PhysicsBody& body)
{
    std::lock_guard lock(stepOperationsLock);
    bodiesNeedingOperationsEachStep.emplace_back(&body);
}

void PhysicalWorld::Pimpl::RemoveBodyFromStepOperations(PhysicsBody& body)
{
    {
        // The inner scope ends the lock before the error is logged, so a slow log does not hold up
        // other users of the list.
        std::lock_guard lock(stepOperationsLock);
        auto& bodies = bodiesNeedingOperationsEachStep;
        const auto found =
            std::find_if(bodies.begin(), bodies.end(), [&body](const auto& entry) { return entry.get() == &body; });
        if (found != bodies.end())
        {
            bodies.erase(found);
            return;
        }
    }

    Logger::Get().Log("Didn't find body in internal vector of bodies needing operations each step", LogLevel::Error);
}

void PhysicalWorld::SetBodyControl(PhysicsBody& body, JPH::Vec3 movement, JPH::Quat targetRotation, float rotationRate)
{
    if (rotationRate <= 0.0f)
    {
        Logger::Get().Log(
            "Invalid rotationRate variable for controlling a body, needs to be positive", LogLevel::Error);
        return;
    }

    if (body.detached)
    {
        Logger::Get().Log("Cannot set body control on detached body", LogLevel::Error);
        return;
    }

    if (body.EnableBodyControlIfNotAlready())
        pimpl->AddBodyToStepOperations(body);

    BodyControlState& state = *body.bodyControlState;
    // The step turns toward the target as given, not normalised; one whose squared length
    // overflows a float is kept at unit length instead, so that the step's product stays finite.
    state.targetRotation = std::isfinite(targetRotation.LengthSq()) ? targetRotation : targetRotation.Normalized();
    state.movement = movement;
    state.rotationRate = rotationRate;
}

void PhysicalWorld::DisableBodyControl(PhysicsBody& body)
{
    // OnBodyPreLeaveWorld comes here for uncontrolled bodies too; without this return the list
    // lookup would log an error for them.
    if (!body.bodyControlState)
        return;

    // The list's reference may be the body's last one: it stays alive until its state is gone.
    const boost::intrusive_ptr<PhysicsBody> keptForTheCall(&body);

    // Unlisted before the state goes, so a step never meets a freed state.
    pimpl->RemoveBodyFromStepOperations(body);
    body.DisableBodyControl();
}

void PhysicalWorld::ApplyBodyControl(PhysicsBody& body, float stepLength)
{
    // This interface takes no lock, so the caller must make sure that nothing else touches the
    // body during the call.
    JPH::BodyLockWrite lock(physicsSystem->GetBodyLockInterfaceNoLock(), body.id);
    if (!lock.Succeeded())
    {
        Logger::Get().Log("Couldn't lock body for applying body control", LogLevel::Error);
        return;
    }

    JPH::Body& joltBody = lock.GetBody();
    if (!joltBody.IsInBroadPhase())
    {
        Logger::Get().Log("Body not in broadphase used in body control", LogLevel::Error);
        return;
    }

    // Control needs velocities and a mass: a body without motion is skipped.
    if (joltBody.GetMotionProperties() == nullptr)
        return;

    const BodyControlState& state = *body.bodyControlState;
    // Scales to steps of 1/60 second: a step of 1/60 gives 1 and a step of 1/30 gives 2, so a
    // movement of 3 becomes an impulse of 6 there.
    const float factor = stepLength / (1.0f / 60.0f);

    // The squared length is compared, so movements up to 0.001 long count as none and do not wake
    // a sleeping body.
    if (state.movement.LengthSq() > 1e-6f)
    {
        joltBody.AddImpulse(state.movement * factor);
        if (!joltBody.IsActive())
            physicsSystem->GetBodyInterfaceNoLock().ActivateBody(body.id);
    }

    // Target times the inverse of the current rotation is the turn still to be made, in world
    // space. The conjugate is the inverse only for unit quaternions.
    JPH::Vec3 axis;
    float angle;
    (state.targetRotation * joltBody.GetRotation().Conjugated()).GetAxisAngle(axis, angle);
    // Replaces the angular velocity. A remaining 1.5 radians with a rate of 0.5 and a factor of 1
    // gives 3 radians per second; a larger rate turns more slowly, and the speed falls to zero as
    // the target is reached.
    joltBody.SetAngularVelocityClamped(axis * (factor * (angle / state.rotationRate)));
}

} // namespace Quilex::Physics
