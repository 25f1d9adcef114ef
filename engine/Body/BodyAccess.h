#pragma once

#include "engine/Body/Body.h"
#include "engine/Bullet/RigidBody.h"

namespace JPH {

/// What the layer's world step and body interface do to a body beyond its public API: its
/// Bullet side, its place in the broad phase and the state the step keeps on it. The only
/// way in to a body's private members from outside the Body folder.
struct BodyAccess
{
    /// The Bullet rigid body behind the body.
    static btRigidBody& RigidBodyOf(const Body& inBody) { return inBody.GetRigidBody(); }

    /// Marks the body as in the simulation or out of it, as the world adds or removes it.
    static void SetInBroadPhase(Body& ioBody, bool inInBroadPhase) { ioBody.mInBroadPhase = inInBroadPhase; }
    /// Replaces the shape; with inUpdateMassProperties the mass and inertia follow it. The
    /// caller takes the body out of the Bullet world around this.
    static void SetShape(Body& ioBody, const Shape* inShape, bool inUpdateMassProperties)
    {
        ioBody.SetShapeInternal(inShape, inUpdateMassProperties);
    }
    /// Gives the body a new object layer and the broad-phase layer that follows from it.
    static void SetLayers(Body& ioBody, ObjectLayer inObjectLayer, BroadPhaseLayer inBroadPhaseLayer)
    {
        ioBody.mObjectLayer = inObjectLayer;
        ioBody.mBroadPhaseLayer = inBroadPhaseLayer;
    }

    /// Puts the body's frame at inPosition / inRotation on the Bullet body.
    static void SetTransform(Body& ioBody, RVec3 inPosition, Quat inRotation)
    {
        ioBody.SetBulletTransform(inPosition, inRotation);
    }
    /// Moves the body's frame to inPosition, keeping its rotation exactly.
    static void SetPosition(Body& ioBody, RVec3 inPosition) { ioBody.SetBulletPosition(inPosition); }
    /// Takes the rotation that Bullet integrated (see Body::FollowBulletRotation).
    static void FollowBulletRotation(Body& ioBody) { ioBody.FollowBulletRotation(); }

    /// Radius of the sphere about the centre of mass that holds the shape (for sleeping).
    static float SleepRadiusOf(const Body& inBody) { return inBody.GetSleepRadius(); }
    /// Awake state last reported to the activation listener.
    static bool WasReportedActive(const Body& inBody) { return inBody.mReportedActive; }
    /// Records the awake state just reported to the activation listener.
    static void SetReportedActive(Body& ioBody, bool inActive) { ioBody.mReportedActive = inActive; }
};

} // namespace JPH
