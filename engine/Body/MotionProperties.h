#pragma once

#include "engine/Body/AllowedDOFs.h"
#include "engine/Core/Memory.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"

#include <array>

namespace JPH {

class BulletRigidBody;

/// The motion state of a body that can move: velocities, damping, limits, mass and the
/// degrees of freedom it may use. The velocities live in the body's Bullet rigid body; the
/// rest is kept here and applied by the physics step.
class MotionProperties
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// Not copyable: it belongs to one body.
    MotionProperties(const MotionProperties&) = delete;
    MotionProperties& operator=(const MotionProperties&) = delete;

    /// World axes along and about which the body may move, as created.
    EAllowedDOFs GetAllowedDOFs() const { return mAllowedDOFs; }
    /// Whether the body may fall asleep when it rests.
    bool GetAllowSleeping() const { return mAllowSleeping; }

    /// Velocity of the centre of mass in m/s, world space.
    Vec3 GetLinearVelocity() const;
    /// Zeroes the components of locked translation axes, then scales the velocity down to
    /// the maximum linear velocity.
    void SetLinearVelocityClamped(Vec3 inLinearVelocity);
    /// Angular velocity in rad/s, world space.
    Vec3 GetAngularVelocity() const;
    /// Zeroes the components of locked rotation axes, then scales the velocity down to the
    /// maximum angular velocity.
    void SetAngularVelocityClamped(Vec3 inAngularVelocity);

    /// Speed limit of the centre of mass, in m/s.
    float GetMaxLinearVelocity() const { return mMaxLinearVelocity; }
    /// Limit of the angular speed, in rad/s.
    float GetMaxAngularVelocity() const { return mMaxAngularVelocity; }

    /// Fraction of the linear velocity lost per second.
    float GetLinearDamping() const { return mLinearDamping; }
    /// Takes effect at the next step; hold the body's write lock.
    void SetLinearDamping(float inLinearDamping) { mLinearDamping = inLinearDamping; }
    /// Fraction of the angular velocity lost per second.
    float GetAngularDamping() const { return mAngularDamping; }
    /// Takes effect at the next step; hold the body's write lock.
    void SetAngularDamping(float inAngularDamping) { mAngularDamping = inAngularDamping; }

    /// Multiplier of the system's gravity for this body.
    float GetGravityFactor() const { return mGravityFactor; }

    /// 1 / mass in 1/kg; zero for infinite mass.
    float GetInverseMass() const { return mInvMass; }
    /// World-space inverse inertia times inV, for a body with rotation inBodyRotation;
    /// locked rotation axes give nothing and take nothing.
    Vec3 MultiplyWorldSpaceInverseInertiaByVector(Quat inBodyRotation, Vec3 inV) const;

    /// inV with the components of locked translation axes set to zero.
    Vec3 LockTranslation(Vec3 inV) const;
    /// inV with the components of locked rotation axes set to zero.
    Vec3 LockAngular(Vec3 inV) const;

    /// World axes that constraints hold fixed (see SixDOFConstraint). Each axis counts the
    /// constraints that fix it, so several combine; a fixed axis is locked like a disallowed
    /// one, and fixing it zeroes its velocity component at once.
    void AddConstraintFixedDOFs(EAllowedDOFs inDOFs);
    /// Undoes one AddConstraintFixedDOFs with the same axes.
    void RemoveConstraintFixedDOFs(EAllowedDOFs inDOFs);

private:
    friend class Body;
    friend class BodyManager;

    MotionProperties() = default;

    /// Mass and principal moments of inertia (about axes at inInertiaRotation in the body);
    /// zero or invalid values give infinite mass or inertia. Applied to the Bullet body.
    void SetMassAndInertia(float inMass, Vec3 inPrincipalMoments, Quat inInertiaRotation);
    /// Pushes the locked axes and the mass into the Bullet body, whose frame is the frame of
    /// mInertiaRotation (the principal axes of inertia relative to the body).
    void ApplyToRigidBody() const;
    /// Allowed axes that no constraint holds fixed.
    EAllowedDOFs GetFreeDOFs() const;

    BulletRigidBody* mRigidBody = nullptr;
    EAllowedDOFs mAllowedDOFs = EAllowedDOFs::All;
    bool mAllowSleeping = true;
    float mMaxLinearVelocity = 500.0f;
    float mMaxAngularVelocity = 0.25f * JPH_PI * 60.0f;
    float mLinearDamping = 0.05f;
    float mAngularDamping = 0.05f;
    float mGravityFactor = 1.0f;
    float mInvMass = 0.0f;
    Vec3 mInvInertiaDiagonal = Vec3::sZero();
    Quat mInertiaRotation = Quat::sIdentity();
    std::array<uint16, 6> mConstraintFixedCounts{};
};

} // namespace JPH
