/*
 * Mirrors the engine's wake and sleep events into the active flag of the companion found through
 * the body's user data.
 */
#include "world/BodyActivationListener.h"

#include "world/PhysicsBody.h"

namespace Quilex::Physics {

void BodyActivationListener::OnBodyActivated(const JPH::BodyID&, JPH::uint64 bodyUserData)
{
    if (auto* body = PhysicsBody::FromUserData(bodyUserData))
        body->active = true;
}

void BodyActivationListener::OnBodyDeactivated(const JPH::BodyID&, JPH::uint64 bodyUserData)
{
    if (auto* body = PhysicsBody::FromUserData(bodyUserData))
        body->active = false;
}

} // namespace Quilex::Physics
