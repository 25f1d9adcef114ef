#include "core/Logger.h"
#include "engine/Body/BodyLock.h"
#include "engine/Physics/BodyInterface.h"
#include "world/PhysicalWorld.h"

#include <cmath>

namespace Quilex::Physics {
namespace {
// A body further off the plane y = 0 than this is moved back onto it (0.0005 as a float).
constexpr double cOffPlaneTolerance = static_cast<double>(0.0005f);

// Runs work on the body under its exclusive lock, or logs failureMessage (still inside
// the lock's scope) when the id names no body.
template <class Work>
void WithLockedBody(
    const JPH::BodyLockInterface& lockInterface, JPH::BodyID bodyId, const char* failureMessage, Work&& work)
{
    // Held until the function returns, so work must not call the locking body interface for the
    // same body.
    JPH::BodyLockWrite lock(lockInterface, bodyId);
    if (!lock.Succeeded())
    {
        Logger::Get().Log(failureMessage, LogLevel::Error);
        return;
    }

    // Runs before the function returns and at most once, which is why the callers' lambdas can
    // capture their parameters by reference.
    work(lock.GetBody());
}
} // namespace

void PhysicalWorld::SetDamping(JPH::BodyID bodyId, float linearDamping, const float* angularDamping)
{
    WithLockedBody(
        physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for setting damping", [&](JPH::Body& body) {
            // Bodies that cannot move have no damping to set.
            JPH::MotionProperties* motion = body.GetMotionProperties();
            if (motion == nullptr)
                return;

            motion->SetLinearDamping(linearDamping);
            if (angularDamping != nullptr)
                motion->SetAngularDamping(*angularDamping);
        });
}

void PhysicalWorld::ReadBodyTransform(JPH::BodyID bodyId, JPH::DVec3& position, JPH::Quat& rotation) const
{
    // A read lock lets other readers in at the same time but keeps writers out, so position and
    // rotation belong to the same moment.
    JPH::BodyLockRead lock(physicsSystem->GetBodyLockInterface(), bodyId);
    if (!lock.Succeeded())
    {
        Logger::Get().Log("Couldn't lock body for reading transform", LogLevel::Error);
        position = JPH::DVec3::sZero();
        // An all-zero quaternion is not a rotation, so a caller can tell a failed read from a body
        // that stands unrotated at the origin.
        rotation = JPH::Quat(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }

    position = lock.GetBody().GetPosition();
    rotation = lock.GetBody().GetRotation();
}

void PhysicalWorld::ReadBodyVelocity(JPH::BodyID bodyId, JPH::Vec3& velocity, JPH::Vec3& angularVelocity) const
{
    JPH::BodyLockRead lock(physicsSystem->GetBodyLockInterface(), bodyId);
    if (!lock.Succeeded())
    {
        // Zero velocities are also what a body at rest returns, so only this log entry tells a
        // failed read apart.
        Logger::Get().Log("Couldn't lock body for reading velocity", LogLevel::Error);
        velocity = JPH::Vec3::sZero();
        angularVelocity = JPH::Vec3::sZero();
        return;
    }

    velocity = lock.GetBody().GetLinearVelocity();
    angularVelocity = lock.GetBody().GetAngularVelocity();
}

// The motion writers below never wake the body: a sleeping body keeps the change until
// something else wakes it. Bodies without motion ignore them.
void PhysicalWorld::GiveImpulse(JPH::BodyID bodyId, JPH::Vec3 impulse)
{
    // The impulse acts at the centre of mass and so changes no rotation. The velocity changes by
    // impulse divided by mass: 10 on a mass of 5 adds 2.
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for giving impulse",
        [&](JPH::Body& body) { body.AddImpulse(impulse); });
}

void PhysicalWorld::GiveAngularImpulse(JPH::BodyID bodyId, JPH::Vec3 angularImpulse)
{
    // Goes through the body's inertia instead of its mass, so the same value turns a wide body
    // less than a compact one of equal mass.
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for giving angular impulse",
        [&](JPH::Body& body) { body.AddAngularImpulse(angularImpulse); });
}

void PhysicalWorld::SetVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity)
{
    // Clamped to the body's own maximum speed, so a later read can return less than was set here.
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for setting velocity",
        [&](JPH::Body& body) { body.SetLinearVelocityClamped(velocity); });
}

void PhysicalWorld::SetAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 angularVelocity)
{
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for setting angular velocity",
        [&](JPH::Body& body) { body.SetAngularVelocityClamped(angularVelocity); });
}

// Both values are written under one lock, so no locked reader sees the new velocity beside the old
// angular velocity, as could happen with two separate calls.
void PhysicalWorld::SetVelocityAndAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity, JPH::Vec3 angularVelocity)
{
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId,
        "Couldn't lock body for setting velocity and angular velocity", [&](JPH::Body& body) {
            body.SetLinearVelocityClamped(velocity);
            body.SetAngularVelocityClamped(angularVelocity);
        });
}

// Decides whether the engine may put the body to sleep later on; neither value wakes it or puts it
// to sleep now.
void PhysicalWorld::SetBodyAllowSleep(JPH::BodyID bodyId, bool allowSleep)
{
    WithLockedBody(physicsSystem->GetBodyLockInterface(), bodyId, "Couldn't lock body for setting allow sleep",
        [&](JPH::Body& body) { body.SetAllowSleeping(allowSleep); });
}

// The body interface locks the body itself and ignores an id that names no body.
void PhysicalWorld::SetPosition(JPH::BodyID bodyId, JPH::DVec3 position, bool activate)
{
    physicsSystem->GetBodyInterface().SetPosition(bodyId, position, ActivationFor(activate));
}

void PhysicalWorld::SetPositionAndRotation(JPH::BodyID bodyId, JPH::DVec3 position, JPH::Quat rotation, bool activate)
{
    auto& bodyInterface = physicsSystem->GetBodyInterface();
    // The plain setter wakes the body even where the transform stays the same; the variant below
    // would skip the wake together with the write.
    if (activate)
    {
        bodyInterface.SetPositionAndRotation(bodyId, position, rotation, JPH::EActivation::Activate);
    }
    else
    {
        // An unchanged transform is not written again.
        bodyInterface.SetPositionAndRotationWhenChanged(bodyId, position, rotation, JPH::EActivation::DontActivate);
    }
}

bool PhysicalWorld::FixBodyYCoordinateToZero(JPH::BodyID bodyId)
{
    JPH::DVec3 position;
    {
        JPH::BodyLockRead lock(physicsSystem->GetBodyLockInterface(), bodyId);
        if (!lock.Succeeded())
        {
            Logger::Get().Log("Can't lock body for y-position fix", LogLevel::Error);
            return false;
        }

        position = lock.GetBody().GetPosition();
    }

    // Written so that a y that is not a number is left alone. The read lock is gone by
    // now: the body interface takes the write lock itself.
    if (!(std::abs(position.GetY()) > cOffPlaneTolerance))
        return false;

    physicsSystem->GetBodyInterface().SetPosition(
        bodyId, JPH::DVec3(position.GetX(), 0.0, position.GetZ()), JPH::EActivation::DontActivate);
    return true;
}

void PhysicalWorld::ChangeBodyShape(PhysicsBody& body, const JPH::RefConst<JPH::Shape>& shape, bool activate)
{
    // A detached body is out of the simulation and is never woken.
    physicsSystem->GetBodyInterface().SetShape(
        body.id, shape.GetPtr(), true, ActivationFor(activate && !body.detached));
}

} // namespace Quilex::Physics
