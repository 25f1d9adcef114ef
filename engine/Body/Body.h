#pragma once

#include "engine/Body/MotionProperties.h"
#include "engine/Body/MotionType.h"
#include "engine/Collision/BodyID.h"
#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Shapes/Shape.h"

#include <memory>

namespace JPH {

class BodyCreationSettings;
class BulletRigidBody;

/// A rigid body. Each body owns one Bullet rigid body whose frame is the principal frame
/// of the body's shape (centre of mass, principal axes of inertia); the body's own frame
/// is the shape's frame, so GetPosition is the shape's origin and GetCenterOfMassPosition
/// its centre of mass. Bodies are created and destroyed through the BodyInterface; reach
/// them through a body lock.
class Body
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// Not copyable: a body owns its Bullet rigid body.
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    /// The fixed world, for constraints that hold a body in place: a static body with an
    /// invalid id that is in no physics system (it has no Bullet side; only constraints name it).
    static Body sFixedToWorld;

    /// The id under which the body manager and the body interface find the body.
    const BodyID& GetID() const { return mID; }

    /// Awake and simulated: in the broad phase, able to move and not asleep.
    bool IsActive() const;
    /// Never moves; has no motion properties.
    bool IsStatic() const { return mMotionType == EMotionType::Static; }
    /// Moved by the host, not by forces; pushes dynamic bodies without being pushed.
    bool IsKinematic() const { return mMotionType == EMotionType::Kinematic; }
    /// Moved by forces, gravity and contacts.
    bool IsDynamic() const { return mMotionType == EMotionType::Dynamic; }
    /// A sensor detects contacts and reports them, but nothing responds to them.
    bool IsSensor() const { return mIsSensor; }
    /// Set at creation; fixed for the body's life.
    EMotionType GetMotionType() const { return mMotionType; }

    /// Broad-phase layer, derived from the object layer when the body was created.
    BroadPhaseLayer GetBroadPhaseLayer() const { return mBroadPhaseLayer; }
    /// Collision layer that decides which bodies it meets; changed through the body interface.
    ObjectLayer GetObjectLayer() const { return mObjectLayer; }

    /// A sensor that also detects static bodies (by default a sensor detects moving bodies).
    void SetSensorDetectsStatic(bool inDetectsStatic);
    /// True when this sensor also detects static bodies.
    bool GetSensorDetectsStatic() const { return mSensorDetectsStatic; }

    /// Whether the body may fall asleep when it rests; always true for a static body.
    bool GetAllowSleeping() const;
    /// Changing it never wakes or puts the body to sleep by itself.
    void SetAllowSleeping(bool inAllow);

    /// Friction coefficient; a contact uses the square root of both bodies' product.
    float GetFriction() const { return mFriction; }
    /// Bounciness from 0 (none) to 1; a contact uses the larger of both bodies' values.
    float GetRestitution() const { return mRestitution; }

    /// Velocity of the centre of mass in m/s, world space; zero for a static body.
    Vec3 GetLinearVelocity() const;
    /// Sets the velocity in m/s, locked axes zeroed and clamped to the maximum; ignored
    /// for a static body.
    void SetLinearVelocityClamped(Vec3 inLinearVelocity);
    /// Angular velocity in rad/s, world space; zero for a static body.
    Vec3 GetAngularVelocity() const;
    /// Sets the angular velocity in rad/s, locked axes zeroed and clamped to the maximum;
    /// ignored for a static body.
    void SetAngularVelocityClamped(Vec3 inAngularVelocity);
    /// Changes the velocity by inImpulse (N s) / mass at once (clamped, locked axes zeroed).
    /// Impulses do not wake the body: a sleeping body keeps the velocity until it wakes.
    void AddImpulse(Vec3 inImpulse);
    /// Changes the angular velocity by the inverse inertia times inAngularImpulse (N m s);
    /// ignored for a static body.
    void AddAngularImpulse(Vec3 inAngularImpulse);

    /// True between AddBody and RemoveBody: the body takes part in the simulation.
    bool IsInBroadPhase() const { return mInBroadPhase; }

    /// The body's shape; the body holds a reference to it.
    const Shape* GetShape() const { return mShape.GetPtr(); }

    /// World position of the body's origin (the shape's origin), in metres.
    RVec3 GetPosition() const;
    /// World rotation of the body, normalised.
    Quat GetRotation() const;
    /// World position of the centre of mass, in metres.
    RVec3 GetCenterOfMassPosition() const;

    /// Velocities, damping, limits and mass; null for a static body. Hold a write lock to
    /// change them.
    MotionProperties* GetMotionProperties() { return mMotionProperties.get(); }
    /// Read-only motion properties; null for a static body.
    const MotionProperties* GetMotionProperties() const { return mMotionProperties.get(); }

    /// Value the host attached to the body; the engine only stores it.
    uint64 GetUserData() const { return mUserData; }
    /// Attaches a host value, which listeners receive along with the body's id.
    void SetUserData(uint64 inUserData) { mUserData = inUserData; }

private:
    friend class BodyManager;
    friend struct BodyAccess;

    Body(const BodyID& inID, const BodyCreationSettings& inSettings);
    Body();
    ~Body();

    /// The Bullet rigid body (layer-internal).
    BulletRigidBody& GetRigidBody() const { return *mRigidBody; }
    /// Replaces the shape; with inUpdateMassProperties the mass and inertia follow it. The
    /// caller takes the body out of the Bullet world around this.
    void SetShapeInternal(const Shape* inShape, bool inUpdateMassProperties);
    /// Flags of the Bullet body that follow from motion type and sensor state.
    void UpdateCollisionFlags();
    /// Puts the shape on the Bullet body with its principal frame; with inUpdateMassProperties
    /// also the shape's mass and inertia.
    void ApplyShapeToRigidBody(bool inUpdateMassProperties);
    /// The Bullet body's transform for a body frame at inPosition / inRotation.
    void SetBulletTransform(RVec3 inPosition, Quat inRotation);
    /// Moves the body's frame to inPosition, keeping its rotation exactly.
    void SetBulletPosition(RVec3 inPosition);
    /// After Bullet integrated an awake body: takes its new rotation with the sign nearest
    /// the kept one, so the quaternion never flips hemisphere between steps; a body that
    /// did not turn keeps its quaternion exactly.
    void FollowBulletRotation();
    /// Radius of the sphere about the centre of mass that holds the shape (for sleeping).
    float GetSleepRadius() const { return mSleepRadius; }

    BodyID mID;
    RefConst<Shape> mShape;
    std::unique_ptr<BulletRigidBody> mRigidBody;
    std::unique_ptr<MotionProperties> mMotionProperties;
    uint64 mUserData = 0;
    /// Frame of the Bullet body in body space: the shape's centre of mass and principal axes.
    Vec3 mPrincipalOffset = Vec3::sZero();
    Quat mPrincipalRotation = Quat::sIdentity();
    /// The body's rotation as set (normalised) or as last turned by a step. Bullet keeps only
    /// a basis matrix, whose quaternion has either sign.
    Quat mRotation = Quat::sIdentity();
    float mSleepRadius = 1.0f;
    float mFriction = 0.2f;
    float mRestitution = 0.0f;
    ObjectLayer mObjectLayer = 0;
    BroadPhaseLayer mBroadPhaseLayer;
    EMotionType mMotionType = EMotionType::Static;
    bool mIsSensor = false;
    bool mSensorDetectsStatic = false;
    bool mInBroadPhase = false;
    /// Awake state last reported to the activation listener.
    bool mReportedActive = false;
};

} // namespace JPH
