/*
 * Keeps a body's velocities, mass and locked axes in step with its Bullet rigid body. Velocities
 * live in the Bullet body and are written only after locked components are zeroed and the length
 * is clamped. Mass, inertia and the per-axis constraint counts are held here, and ApplyToRigidBody
 * pushes them across after a change. GetFreeDOFs decides which axes are free, for the vector locks
 * and Bullet's factors alike.
 */
#include "engine/Body/MotionProperties.h"

#include "engine/Bullet/Conversions.h"
#include "engine/Bullet/RigidBody.h"
#include "engine/Math/Mat44.h"

namespace JPH {

namespace {

// Zero, negative, NaN and infinite inputs give 0, which stands for infinite mass or inertia.
float SafeInverse(float inValue) { return inValue > 0.0f && std::isfinite(inValue) ? 1.0f / inValue : 0.0f; }

// The length is taken in double precision, where the square of any float is finite. A
// component that overflowed to infinity (a huge impulse on a light body) points the clamped
// vector along it.
Vec3 ClampedToLength(Vec3 inV, float inMaxLength)
{
    double components[3] = {inV.GetX(), inV.GetY(), inV.GetZ()};
    const bool overflowed = std::isinf(components[0]) || std::isinf(components[1]) || std::isinf(components[2]);
    // For example (inf, 5, -inf) becomes (1, 0, -1) with length 1.414, so a limit of 500 gives
    // about (353.6, 0, -353.6).
    if (overflowed)
        for (double& component : components)
            component = std::isinf(component) ? std::copysign(1.0, component) : 0.0;
    const double length =
        std::sqrt(components[0] * components[0] + components[1] * components[1] + components[2] * components[2]);
    // A zero vector returns here, before the division by its length.
    if (!overflowed && !(length > inMaxLength))
        return inV;
    const double scale = inMaxLength / length;
    return Vec3(float(components[0] * scale), float(components[1] * scale), float(components[2] * scale));
}

} // namespace

Vec3 MotionProperties::GetLinearVelocity() const { return ToVec3(mRigidBody->getLinearVelocity()); }

void MotionProperties::SetLinearVelocityClamped(Vec3 inLinearVelocity)
{
    // Locking comes before clamping: with X locked and a limit of 300, (300, 400, 0) gives (0,
    // 300, 0), where the reverse order would give (0, 240, 0).
    mRigidBody->setLinearVelocity(ToBullet(ClampedToLength(LockTranslation(inLinearVelocity), mMaxLinearVelocity)));
}

Vec3 MotionProperties::GetAngularVelocity() const { return ToVec3(mRigidBody->getAngularVelocity()); }

void MotionProperties::SetAngularVelocityClamped(Vec3 inAngularVelocity)
{
    mRigidBody->setAngularVelocity(ToBullet(ClampedToLength(LockAngular(inAngularVelocity), mMaxAngularVelocity)));
}

void MotionProperties::SetMassAndInertia(float inMass, Vec3 inPrincipalMoments, Quat inInertiaRotation)
{
    mInvMass = SafeInverse(inMass);
    mInvInertiaDiagonal = Vec3(SafeInverse(inPrincipalMoments.GetX()), SafeInverse(inPrincipalMoments.GetY()),
        SafeInverse(inPrincipalMoments.GetZ()));
    mInertiaRotation = inInertiaRotation;
    ApplyToRigidBody();
}

Vec3 MotionProperties::MultiplyWorldSpaceInverseInertiaByVector(Quat inBodyRotation, Vec3 inV) const
{
    const Mat44 rotation = Mat44::sRotation(inBodyRotation * mInertiaRotation);
    // Read from the inside out: lock, rotate into the principal frame, scale by the inverse
    // moments, rotate back. The outer lock is needed because rotating back can put components on
    // locked axes again.
    return LockAngular(rotation.Multiply3x3(mInvInertiaDiagonal * rotation.Multiply3x3Transposed(LockAngular(inV))));
}

Vec3 MotionProperties::LockTranslation(Vec3 inV) const { return inV * ToVec3(LinearFactor(uint8(GetFreeDOFs()))); }

Vec3 MotionProperties::LockAngular(Vec3 inV) const { return inV * ToVec3(AngularFactor(uint8(GetFreeDOFs()))); }

EAllowedDOFs MotionProperties::GetFreeDOFs() const
{
    uint8 fixed = 0;
    // Bits 0 to 2 are translation and 3 to 5 rotation, so counts {0, 1, 0, 0, 0, 2} give 0x22 and
    // remove Y translation and Z rotation.
    for (size_t axis = 0; axis < mConstraintFixedCounts.size(); ++axis)
        if (mConstraintFixedCounts[axis] > 0)
            fixed |= uint8(1u << axis);
    return mAllowedDOFs & ~EAllowedDOFs(fixed);
}

void MotionProperties::AddConstraintFixedDOFs(EAllowedDOFs inDOFs)
{
    for (size_t axis = 0; axis < mConstraintFixedCounts.size(); ++axis)
        if ((uint8(inDOFs) & (1u << axis)) != 0)
            ++mConstraintFixedCounts[axis];
    ApplyToRigidBody();
    // Writing the velocities back runs them through the locks, which now include the new counts.
    SetLinearVelocityClamped(GetLinearVelocity());
    SetAngularVelocityClamped(GetAngularVelocity());
}

void MotionProperties::RemoveConstraintFixedDOFs(EAllowedDOFs inDOFs)
{
    // A count already at 0 stays there, as decrementing it would wrap to 65535.
    for (size_t axis = 0; axis < mConstraintFixedCounts.size(); ++axis)
        if ((uint8(inDOFs) & (1u << axis)) != 0 && mConstraintFixedCounts[axis] > 0)
            --mConstraintFixedCounts[axis];
    ApplyToRigidBody();
}

void MotionProperties::ApplyToRigidBody() const
{
    // The Bullet body's frame is the principal frame; mInertiaRotation is that frame's
    // rotation, so the Bullet inertia is the plain diagonal.
    const float mass = mInvMass > 0.0f ? 1.0f / mInvMass : 0.0f;
    const Vec3 moments(SafeInverse(mInvInertiaDiagonal.GetX()), SafeInverse(mInvInertiaDiagonal.GetY()),
        SafeInverse(mInvInertiaDiagonal.GetZ()));
    mRigidBody->setMassProps(mass, ToBullet(moments));
    mRigidBody->setLinearFactor(LinearFactor(uint8(GetFreeDOFs())));
    mRigidBody->setAngularFactor(AngularFactor(uint8(GetFreeDOFs())));
    // setMassProps changes only the local inertia; this rebuilds the world-space tensor from it.
    mRigidBody->updateInertiaTensor();
}

} // namespace JPH
