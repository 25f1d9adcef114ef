#pragma once

#include "engine/Body/MotionType.h"
#include "engine/Collision/BodyID.h"
#include "engine/Collision/EActivation.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/NonCopyable.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"

namespace JPH {

class Body;
class BodyCreationSettings;
class BodyLockInterface;
class PhysicsSystem;
class Shape;

/// Operations on bodies by id. The locking form takes each body's mutex for the call; the
/// non-locking form takes none (for use inside a physics step). Calls with an id that names
/// no live body do nothing and give neutral results (zero, identity, invalid layer). Adding,
/// removing and waking bodies tell the activation listener about every change of awake state.
class BodyInterface : public NonCopyable
{
public:
    /// Not usable until Init.
    BodyInterface() = default;

    /// Ties the interface to its physics system and to the lock interface that decides
    /// whether calls lock; the physics system does this.
    void Init(PhysicsSystem& inPhysicsSystem, const BodyLockInterface& inBodyLockInterface);

    /// Registers a new body, not yet simulated; null when the body table is full.
    Body* CreateBody(const BodyCreationSettings& inSettings);
    /// Frees a body (a body still in the simulation is taken out first).
    void DestroyBody(const BodyID& inBodyID);

    /// Puts a registered body into the simulation (the broad phase); a body added without
    /// activation starts asleep.
    void AddBody(const BodyID& inBodyID, EActivation inActivationMode);
    /// Takes it out again; it stays registered with its state.
    void RemoveBody(const BodyID& inBodyID);
    /// True when the body is in the simulation.
    bool IsAdded(const BodyID& inBodyID) const;
    /// CreateBody and AddBody in one; the invalid id when the table is full.
    BodyID CreateAndAddBody(const BodyCreationSettings& inSettings, EActivation inActivationMode);

    /// Wakes a body that is in the simulation and can move.
    void ActivateBody(const BodyID& inBodyID);
    /// True when the body is in the simulation, can move and is awake.
    bool IsActive(const BodyID& inBodyID) const;

    /// The setters of position and rotation update the broad phase and wake the body when
    /// asked to (never a static one).
    void SetPosition(const BodyID& inBodyID, RVec3 inPosition, EActivation inActivationMode);
    /// World position of the body's origin, in metres.
    RVec3 GetPosition(const BodyID& inBodyID) const;
    /// World rotation of the body; identity for an unknown id.
    Quat GetRotation(const BodyID& inBodyID) const;
    /// Moves and turns the body at once (the rotation is normalised).
    void SetPositionAndRotation(
        const BodyID& inBodyID, RVec3 inPosition, Quat inRotation, EActivation inActivationMode);
    /// Leaves the body untouched (no write, no broad-phase update, no waking) when position
    /// and rotation are already close to the given ones.
    void SetPositionAndRotationWhenChanged(
        const BodyID& inBodyID, RVec3 inPosition, Quat inRotation, EActivation inActivationMode);

    /// Replaces the shape (the body keeps its own reference) keeping position and rotation;
    /// mass and inertia follow the shape when inUpdateMassProperties and the body can move.
    /// The body's pairs and contacts start afresh. The current shape changes nothing.
    void SetShape(
        const BodyID& inBodyID, const Shape* inShape, bool inUpdateMassProperties, EActivation inActivationMode) const;

    /// Velocity of the centre of mass in m/s; zero for a static body.
    Vec3 GetLinearVelocity(const BodyID& inBodyID) const;
    /// Angular velocity in rad/s; zero for a static body.
    Vec3 GetAngularVelocity(const BodyID& inBodyID) const;
    /// Changes the velocity by inImpulse / mass (clamped) and wakes the body.
    void AddImpulse(const BodyID& inBodyID, Vec3 inImpulse);

    /// Static, kinematic or dynamic, as created.
    EMotionType GetMotionType(const BodyID& inBodyID) const;
    /// Collision layer of the body; the invalid layer for an unknown id.
    ObjectLayer GetObjectLayer(const BodyID& inBodyID) const;
    /// Changes the layer; the broad phase looks at the body's pairs again.
    void SetObjectLayer(const BodyID& inBodyID, ObjectLayer inLayer);

    /// Host value attached to the body; 0 for an unknown id.
    uint64 GetUserData(const BodyID& inBodyID) const;

private:
    /// Wakes a body in the simulation that can move, when inActivationMode asks for it.
    void ActivateIfAsked(Body& ioBody, EActivation inActivationMode) const;
    /// Tells the broad phase that the body moved.
    void UpdateBounds(Body& ioBody) const;
    /// Takes the body out of the Bullet world, or only marks it out once the system has let
    /// go of its world. Called with the world's lock held.
    void RemoveFromWorld(Body& ioBody) const;

    PhysicsSystem* mPhysicsSystem = nullptr;
    const BodyLockInterface* mBodyLockInterface = nullptr;
};

} // namespace JPH
