/*
 * Creates rigid bodies from shapes and moves them into, out of and back into one world's Jolt
 * simulation. The create methods pass through CreateBodyWithShape and CreateBody, which make a
 * Jolt body and the PhysicsBody wrapping it; the result is added at once or left waiting for
 * AddBody. While a body is simulated, the world owns one extra reference to it and counts it in
 * bodyCount: OnPostBodyAdded takes both and OnPostBodyLeaveWorld gives both back. DetachBody keeps
 * the Jolt body so that AddBody can return it, while DestroyBody ends it.
 */
#include "core/Logger.h"
#include "core/RefCounted.h"
#include "core/ReleaseWithGlobalPool.h"
#include "engine/Body/BodyCreationSettings.h"
#include "engine/Body/BodyLock.h"
#include "engine/Physics/BodyInterface.h"
#include "world/CollisionLayers.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicalWorldPimpl.h"
#include "world/TrackedConstraint.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace Quilex::Physics {
namespace {
constexpr auto cAllDegreesOfFreedom = JPH::EAllowedDOFs::All;

// Each locked axis loses its translation; with locked rotation each locked axis keeps
// only the rotation about itself, so two or more locked axes leave no rotation.
JPH::EAllowedDOFs DegreesOfFreedomWithLockedAxes(JPH::Vec3 lockedAxes, bool lockRotation)
{
    // These are bits of Jolt's EAllowedDOFs: 0x01, 0x02 and 0x04 allow translation along X, Y and
    // Z, and 0x08, 0x10 and 0x20 rotation about them. A rotation mask keeps every translation bit.
    constexpr uint8_t translationBits[3] = {0x01, 0x02, 0x04};
    constexpr uint8_t rotationMasks[3] = {0x0f, 0x17, 0x27};

    uint8_t allowed = 0x3f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // NaN compares unequal to 0 and so locks its axis too.
        if (lockedAxes[axis] != 0.0f)
            allowed &= static_cast<uint8_t>(~translationBits[axis]);
    }

    if (lockRotation)
    {
        // Locking (0, 1, 0) gives 0x3d above and 0x15 here: movement along X and Z and rotation
        // about Y remain. Locking X and Y gives 0x3c, then 0x0c and 0x04, which leaves just
        // movement along Z.
        for (int axis = 0; axis < 3; ++axis)
        {
            if (lockedAxes[axis] != 0.0f)
                allowed &= rotationMasks[axis];
        }
    }

    return static_cast<JPH::EAllowedDOFs>(allowed);
}
} // namespace

boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateMovingBody(
    const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld)
{
    auto body = CreateBodyWithShape(shape, "No shape given to body create", JPH::EMotionType::Dynamic,
        ObjectLayers::Moving, position, rotation, cAllDegreesOfFreedom, false);
    return body ? OnBodyCreated(std::move(body), addToWorld) : nullptr;
}

boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateMovingBodyWithAxisLock(const JPH::RefConst<JPH::Shape>& shape,
    JPH::DVec3 position, JPH::Quat rotation, JPH::Vec3 lockedAxes, bool lockRotation, bool addToWorld)
{
    auto body = CreateBodyWithShape(shape, "No shape given to body create", JPH::EMotionType::Dynamic,
        ObjectLayers::Moving, position, rotation, DegreesOfFreedomWithLockedAxes(lockedAxes, lockRotation), false);
    return body ? OnBodyCreated(std::move(body), addToWorld) : nullptr;
}

boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateStaticBody(
    const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld)
{
    auto body = CreateBodyWithShape(shape, "No shape given to static body create", JPH::EMotionType::Static,
        ObjectLayers::Static, position, rotation, cAllDegreesOfFreedom, false);
    if (!body)
        return nullptr;

    if (addToWorld)
    {
        physicsSystem->GetBodyInterface().AddBody(body->id, JPH::EActivation::DontActivate);
        OnPostBodyAdded(*body);
    }
    else
    {
        body->MarkCreatedWithoutAdding(this);
    }

    return body;
}

// The unnamed motion type argument has no effect: a sensor is always created Static. It is also
// added to the world at once, without the waiting state the other create methods offer.
boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateSensor(const JPH::RefConst<JPH::Shape>& shape,
    JPH::DVec3 position, JPH::Quat rotation, JPH::EMotionType, bool detectStaticBodies)
{
    const auto layer = detectStaticBodies ? ObjectLayers::Moving : ObjectLayers::Sensor;
    auto body = CreateBodyWithShape(shape, "No shape given to sensor create", JPH::EMotionType::Static, layer, position,
        rotation, cAllDegreesOfFreedom, true);
    if (!body)
        return nullptr;

    // Done before AddBody, so that the sensor detects static bodies from its first step; the
    // choice of layer alone does not turn this on.
    if (detectStaticBodies)
    {
        // The body is not in the simulation yet, so nothing else can reach it.
        JPH::BodyLockWrite lock(physicsSystem->GetBodyLockInterfaceNoLock(), body->id);
        if (lock.Succeeded())
            lock.GetBody().SetSensorDetectsStatic(true);
    }

    physicsSystem->GetBodyInterface().AddBody(body->id, JPH::EActivation::Activate);
    OnPostBodyAdded(*body);
    return body;
}

boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateBodyWithShape(const JPH::RefConst<JPH::Shape>& shape,
    const char* noShapeMessage, JPH::EMotionType motionType, JPH::ObjectLayer layer, JPH::DVec3 position,
    JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs, bool isSensor)
{
    if (!shape)
    {
        Logger::Get().Log(noShapeMessage, LogLevel::Error);
        return nullptr;
    }

    return CreateBody(*shape, motionType, layer, position, rotation, allowedDOFs, isSensor);
}

boost::intrusive_ptr<PhysicsBody> PhysicalWorld::CreateBody(const JPH::Shape& shape, JPH::EMotionType motionType,
    JPH::ObjectLayer layer, JPH::DVec3 position, JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs, bool isSensor)
{
    JPH::BodyCreationSettings settings(&shape, position, rotation, motionType, layer);
    settings.mAllowedDOFs = allowedDOFs;
    settings.mIsSensor = isSensor;

    JPH::Body* joltBody = physicsSystem->GetBodyInterface().CreateBody(settings);
    if (joltBody == nullptr)
    {
        Logger::Get().Log("Ran out of physics bodies", LogLevel::Error);
        return nullptr;
    }

    bodiesChanged = true;

    return CreateInGlobalPool<PhysicsBody, PhysicsBody::cPoolChunkSize>(joltBody, joltBody->GetID());
}

// The address is checked before the body enters the world, because UpdateBodyUserPointer merges
// flags into its low bits with a bitwise or: a low bit already set would read as a flag.
boost::intrusive_ptr<PhysicsBody> PhysicalWorld::OnBodyCreated(
    boost::intrusive_ptr<PhysicsBody>&& body, bool addToWorld)
{
    // The low bits of the address carry flags in the Jolt user data.
    if ((reinterpret_cast<uintptr_t>(body.get()) & cPublishedFlagMask) != 0)
    {
        Logger::Get().LogError(
            "Allocated PhysicsBody doesn't follow alignment requirements! It uses low bits in the pointer.");
        std::abort();
    }

    if (addToWorld)
    {
        physicsSystem->GetBodyInterface().AddBody(body->id, JPH::EActivation::Activate);
        OnPostBodyAdded(*body);
    }
    else
    {
        body->MarkCreatedWithoutAdding(this);
    }

    return std::move(body);
}

// The reference taken by hand here is matched by the release in OnPostBodyLeaveWorld. It keeps a
// simulated body alive after the caller drops its own pointer, so this must run once for each add.
void PhysicalWorld::OnPostBodyAdded(PhysicsBody& body)
{
    body.MarkUsedInWorld(this);
    intrusive_ptr_add_ref(&body);
    ++bodyCount;
}

// The world is compared first because an id has meaning only in its own physics system; elsewhere
// the same id could name an unrelated body. The user data must then lead back to this very
// wrapper.
bool PhysicalWorld::HoldsJoltBodyOf(const PhysicsBody& body) const
{
    return body.containedInWorld == this &&
        PhysicsBody::FromUserData(physicsSystem->GetBodyInterface().GetUserData(body.id)) == &body;
}

void PhysicalWorld::AddBody(PhysicsBody& body, bool activate)
{
    // Bodies waiting for their first add, detached bodies and bodies without a world pass this
    // test. The last kind is then refused by HoldsJoltBodyOf, since a null containedInWorld never
    // equals this.
    if (!body.IsWaitingForFirstAdd() && body.containedInWorld != nullptr && !body.detached)
    {
        Logger::Get().Log("Physics body is already in some world, not adding it to this world", LogLevel::Error);
        return;
    }

    if (!HoldsJoltBodyOf(body))
    {
        Logger::Get().Log("Physics body can only be added back to the world it was created for", LogLevel::Error);
        return;
    }

    AddWaitingConstraints(body);
    physicsSystem->GetBodyInterface().AddBody(body.id, ActivationFor(activate));
    OnPostBodyAdded(body);
}

void PhysicalWorld::AddWaitingConstraints(PhysicsBody& body)
{
    const auto isOtherDetachedBody = [&body](const boost::intrusive_ptr<PhysicsBody>& other) {
        // A body being added back is still marked detached at this point, so it must not count as
        // the other one. An empty pointer does not count either.
        return other && other.get() != &body && other->detached;
    };

    for (const auto& constraint : body.constraintsThisIsPartOf)
    {
        if (constraint->containedInWorld != nullptr)
            continue;

        if (isOtherDetachedBody(constraint->secondBody) || isOtherDetachedBody(constraint->firstBody))
        {
            Logger::Get().Log(
                "Not implemented handling for deferring constraint creation for detached body", LogLevel::Error);
            continue;
        }

        physicsSystem->AddConstraint(constraint->constraint.GetPtr());
        constraint->containedInWorld = this;
    }
}

void PhysicalWorld::DetachBody(PhysicsBody& body)
{
    if (!body.IsInWorld())
    {
        Logger::Get().Log("Can't detach physics body not in world or detached already", LogLevel::Error);
        return;
    }

    if (!HoldsJoltBodyOf(body))
    {
        Logger::Get().Log("PhysicalWorldDetachBody refused a body of another world", LogLevel::Error);
        return;
    }

    OnBodyPreLeaveWorld(body);
    physicsSystem->GetBodyInterface().RemoveBody(body.id);
    // containedInWorld is left as it is, so AddBody and DestroyBody still accept the body. The
    // count is zeroed here because OnPostBodyLeaveWorld takes the body off the list whose counts
    // the next recording period resets. Both writes precede that call, which may free the body.
    body.detached = true;
    body.recordedCollisionCount.exchange(0);
    OnPostBodyLeaveWorld(body);
}

void PhysicalWorld::DestroyBody(const boost::intrusive_ptr<PhysicsBody>& body)
{
    if (!body)
        return;

    if (body->containedInWorld == nullptr || body->IsWaitingForFirstAdd())
    {
        Logger::Get().Log("Cannot destroy a physics body not in the world", LogLevel::Error);
        return;
    }

    if (!HoldsJoltBodyOf(*body))
    {
        Logger::Get().Log("DestroyPhysicalWorldBody refused a body of another world", LogLevel::Error);
        return;
    }

    auto& bodyInterface = physicsSystem->GetBodyInterface();

    // A detached body already gave back the world's reference and its count.
    if (body->detached)
    {
        bodyInterface.DestroyBody(body->id);
        body->MarkRemovedFromWorld();
        return;
    }

    // Jolt requires a body to be removed before it is destroyed, and its constraints must go while
    // it still exists. The caller's pointer keeps the wrapper alive past the world's release.
    OnBodyPreLeaveWorld(*body);
    bodyInterface.RemoveBody(body->id);
    bodyInterface.DestroyBody(body->id);
    body->MarkRemovedFromWorld();
    OnPostBodyLeaveWorld(*body);
    bodiesChanged = true;
}

// Loops over a copy of the list, because DestroyConstraint detaches each constraint from its
// bodies and so changes the original meanwhile.
void PhysicalWorld::OnBodyPreLeaveWorld(PhysicsBody& body)
{
    // Last to first; a constraint that refuses to go stays listed without stopping the loop.
    const auto constraints = body.constraintsThisIsPartOf;
    for (auto constraint = constraints.rbegin(); constraint != constraints.rend(); ++constraint)
        DestroyConstraint(**constraint);

    DisableBodyControl(body);
}

void PhysicalWorld::OnPostBodyLeaveWorld(PhysicsBody& body)
{
    ForgetActiveCollisions(body);
    --bodyCount;

    // The world's reference goes last: it may be the body's final one.
    intrusive_ptr_release(&body);
}

void PhysicalWorld::ForgetActiveCollisions(PhysicsBody& body)
{
    auto& bodies = pimpl->bodiesWithActiveCollisions;
    const auto found = std::find(bodies.begin(), bodies.end(), &body);
    if (found == bodies.end())
        return;

    *found = bodies.back();
    // Filling the gap with the last entry avoids shifting the rest but changes the order: removing
    // A from A, B, C leaves C, B.
    bodies.pop_back();
}

} // namespace Quilex::Physics
