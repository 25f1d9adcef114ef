#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Body/MotionProperties.h"
#include "engine/Body/MotionType.h"
#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/BroadPhaseLayer.h"
#include "engine/Physics/ObjectLayer.h"
#include "engine/Shapes/Shape.h"

#include <memory>

namespace JPH {

class BodyCreationSettings;
class BulletRigidBody;

// A rigid body. Each body owns one Bullet rigid body whose frame is the principal frame
// of the body's shape (centre of mass, principal axes of inertia); the body's own frame
// is the shape's frame, so GetPosition is the shape's origin and GetCenterOfMassPosition
// its centre of mass. Bodies are created and destroyed through the BodyInterface; reach
// them through a body lock.
class Body
{
public:
    JPH_OVERRIDE_NEW_DELETE

    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // The fixed world, for constraints that hold a body in place: a static body with an
    // invalid id that is in no physics system (it has no Bullet side; only constraints name it).
    static Body sFixedToWorld;

    const BodyID& GetID() const { return mID; }

    // Awake and simulated: in the broad phase, able to move and not asleep.
    bool IsActive() const;
    bool IsStatic() const { return mMotionType == EMotionType::Static; }
    bool IsKinematic() const { return mMotionType == EMotionType::Kinematic; }
    bool IsDynamic() const { return mMotionType == EMotionType::Dynamic; }
    // A sensor detects contacts and reports them, but nothing responds to them.
    bool IsSensor() const { return mIsSensor; }
    EMotionType GetMotionType() const { return mMotionType; }

    BroadPhaseLayer GetBroadPhaseLayer() const { return mBroadPhaseLayer; }
    ObjectLayer GetObjectLayer() const { return mObjectLayer; }

    // A sensor that also detects static bodies (by default a sensor detects moving bodies).
    void SetSensorDetectsStatic(bool inDetectsStatic);
    bool GetSensorDetectsStatic() const { return mSensorDetectsStatic; }

    bool GetAllowSleeping() const;
    // Changing it never wakes or puts the body to sleep by itself.
    void SetAllowSleeping(bool inAllow);

    float GetFriction() const { return mFriction; }
    float GetRestitution() const { return mRestitution; }

    // Velocities of the centre of mass; zero for a static body.
    Vec3 GetLinearVelocity() const;
    void SetLinearVelocityClamped(Vec3 inLinearVelocity);
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocityClamped(Vec3 inAngularVelocity);
    // Impulses change the velocities at once (clamped, locked axes zeroed). They do not
    // wake the body: a sleeping body keeps the velocity until it wakes.
    void AddImpulse(Vec3 inImpulse);
    void AddAngularImpulse(Vec3 inAngularImpulse);

    bool IsInBroadPhase() const { return mInBroadPhase; }

    const Shape* GetShape() const { return mShape.GetPtr(); }

    RVec3 GetPosition() const;
    Quat GetRotation() const;
    RVec3 GetCenterOfMassPosition() const;

    MotionProperties* GetMotionProperties() { return mMotionProperties.get(); }
    const MotionProperties* GetMotionProperties() const { return mMotionProperties.get(); }

    uint64 GetUserData() const { return mUserData; }
    void SetUserData(uint64 inUserData) { mUserData = inUserData; }

private:
    friend class BodyManager;
    friend class BodyInterface;
    friend class PhysicsSystem;
    friend class BulletWorld;
    friend struct BodyAccess;

    Body(const BodyID& inID, const BodyCreationSettings& inSettings);
    Body();
    ~Body();

    // The Bullet rigid body (layer-internal).
    BulletRigidBody& GetRigidBody() const { return *mRigidBody; }
    // Replaces the shape; with inUpdateMassProperties the mass and inertia follow it. The
    // caller takes the body out of the Bullet world around this.
    void SetShapeInternal(const Shape* inShape, bool inUpdateMassProperties);
    // Flags of the Bullet body that follow from motion type and sensor state.
    void UpdateCollisionFlags();
    // Puts the shape on the Bullet body with its principal frame; with inUpdateMassProperties
    // also the shape's mass and inertia.
    void ApplyShapeToRigidBody(bool inUpdateMassProperties);
    // The Bullet body's transform for a body frame at inPosition / inRotation.
    void SetBulletTransform(RVec3 inPosition, Quat inRotation);
    // Moves the body's frame to inPosition, keeping its rotation exactly.
    void SetBulletPosition(RVec3 inPosition);
    // After Bullet integrated an awake body: takes its new rotation with the sign nearest
    // the kept one, so the quaternion never flips hemisphere between steps; a body that
    // did not turn keeps its quaternion exactly.
    void FollowBulletRotation();
    // Radius of the sphere about the centre of mass that holds the shape (for sleeping).
    float GetSleepRadius() const { return mSleepRadius; }

    BodyID mID;
    RefConst<Shape> mShape;
    std::unique_ptr<BulletRigidBody> mRigidBody;
    std::unique_ptr<MotionProperties> mMotionProperties;
    uint64 mUserData = 0;
    // Frame of the Bullet body in body space: the shape's centre of mass and principal axes.
    Vec3 mPrincipalOffset = Vec3::sZero();
    Quat mPrincipalRotation = Quat::sIdentity();
    // The body's rotation as set (normalised) or as last turned by a step. Bullet keeps only
    // a basis matrix, whose quaternion has either sign.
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
    // Awake state last reported to the activation listener.
    bool mReportedActive = false;
};

} // namespace JPH
