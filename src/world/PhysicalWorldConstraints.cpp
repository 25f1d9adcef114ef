#include "core/Logger.h"
#include "core/ReleaseWithGlobalPool.h"
#include "engine/Body/BodyLock.h"
#include "engine/Constraints/SixDOFConstraint.h"
#include "world/PhysicalWorld.h"
#include "world/TrackedConstraint.h"

namespace Quilex::Physics {

namespace {

using EAxis = JPH::SixDOFConstraintSettings::EAxis;

// A component counts as set when it is not 0 (NaN counts as set).
bool IsSet(float component) { return component != 0.0f; }

// World-aligned frames at the body's centre of mass: translations along the set components
// are fixed and, with lockRotation, the rotations about the two other axes of each.
JPH::SixDOFConstraintSettings AxisLockSettings(JPH::RVec3 centreOfMass, JPH::Vec3 axis, bool lockRotation)
{
    JPH::SixDOFConstraintSettings settings;
    settings.mSpace = JPH::EConstraintSpace::WorldSpace;
    settings.mPosition1 = centreOfMass;
    settings.mPosition2 = centreOfMass;

    const bool set[3] = {IsSet(axis.GetX()), IsSet(axis.GetY()), IsSet(axis.GetZ())};
    constexpr EAxis translations[3] = {EAxis::TranslationX, EAxis::TranslationY, EAxis::TranslationZ};
    constexpr EAxis rotationPairs[3][2] = {{EAxis::RotationY, EAxis::RotationZ}, {EAxis::RotationX, EAxis::RotationZ},
        {EAxis::RotationX, EAxis::RotationY}};

    for (int component = 0; component < 3; ++component)
        if (set[component])
            settings.MakeFixedAxis(translations[component]);

    if (lockRotation)
    {
        for (int component = 0; component < 3; ++component)
        {
            if (!set[component])
                continue;
            for (const EAxis rotation : rotationPairs[component])
                settings.MakeFixedAxis(rotation);
        }
    }
    return settings;
}

} // namespace

boost::intrusive_ptr<TrackedConstraint> PhysicalWorld::CreateAxisLockConstraint(
    PhysicsBody& body, JPH::Vec3 axis, bool lockRotation)
{
    // The lock is held to the end, so the body cannot move between reading its position
    // and adding the constraint.
    // The body's id names a Jolt body only in its own world's physics system.
    JPH::BodyLockWrite lock(physicsSystem->GetBodyLockInterface(), body.id);
    if (body.containedInWorld != this || !lock.Succeeded())
    {
        Logger::Get().Log("Locking body for adding a constraint failed", LogLevel::Error);
        return nullptr;
    }

    JPH::Body& joltBody = lock.GetBody();
    const auto settings = AxisLockSettings(joltBody.GetCenterOfMassPosition(), axis, lockRotation);
    const JPH::Ref<JPH::Constraint> constraint =
        new JPH::SixDOFConstraint(JPH::Body::sFixedToWorld, joltBody, settings);

    auto holder = CreateInGlobalPool<TrackedConstraint, TrackedConstraint::cPoolChunkSize>(
        constraint, boost::intrusive_ptr<PhysicsBody>(&body));

    // Otherwise the constraint waits in the body's list until the body is added.
    if (body.IsInWorld())
    {
        physicsSystem->AddConstraint(constraint.GetPtr());
        holder->containedInWorld = this;
    }
    return holder;
}

void PhysicalWorld::DestroyConstraint(TrackedConstraint& constraint)
{
    if (constraint.containedInWorld != this)
    {
        Logger::Get().Log("Constraint tried to be destroyed by world it is not in", LogLevel::Error);
        return;
    }

    physicsSystem->RemoveConstraint(constraint.constraint.GetPtr());
    constraint.containedInWorld = nullptr;

    // The bodies' entries may be the holder's last references.
    const boost::intrusive_ptr<TrackedConstraint> keepAlive(&constraint);
    constraint.DetachFromBodies();
}

} // namespace Quilex::Physics
