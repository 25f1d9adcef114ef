/*
 * Keeps a body's own frame and its Bullet rigid body in step. Bullet works in the principal frame
 * of the shape, so positions and rotations pass through mPrincipalOffset and mPrincipalRotation on
 * the way in and are taken back out on the way out. ApplyShapeToRigidBody sets that frame and has
 * to run before a transform is written. Velocities go through the motion properties, whose absence
 * marks a static body. The rotation is also kept as a quaternion here, which FollowBulletRotation
 * updates once Bullet has turned the body.
 */
#include "engine/Body/Body.h"

#include "engine/Body/BodyCreationSettings.h"
#include "engine/Bullet/Conversions.h"
#include "engine/Bullet/RigidBody.h"
#include "engine/Shapes/ShapeAccess.h"

#include <algorithm>
#include <cmath>

namespace JPH {

Body::Body(const BodyID& inID, const BodyCreationSettings& inSettings)
    : mID(inID), mShape(inSettings.GetShape()), mUserData(inSettings.mUserData), mFriction(inSettings.mFriction),
      mRestitution(inSettings.mRestitution), mObjectLayer(inSettings.mObjectLayer), mMotionType(inSettings.mMotionType),
      mIsSensor(inSettings.mIsSensor), mSensorDetectsStatic(inSettings.mSensorDetectsStatic)
{
    // Mass 0 is a placeholder; ApplyShapeToRigidBody below sets the real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ShapeAccess::BodyShapeOf(*mShape));
    // The engine's damping is applied by the step; Bullet's stays off.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_friction = mFriction;
    info.m_restitution = mRestitution;
    mRigidBody = std::make_unique<BulletRigidBody>(info);
    mRigidBody->setUserPointer(this);
    // Gravity is applied by the step with the body's gravity factor; no gyroscopic term.
    mRigidBody->setFlags(BT_DISABLE_WORLD_GRAVITY);
    mRigidBody->setGravity(btVector3(0, 0, 0));

    if (mMotionType != EMotionType::Static)
    {
        mMotionProperties.reset(new MotionProperties);
        MotionProperties& motion = *mMotionProperties;
        motion.mRigidBody = mRigidBody.get();
        motion.mAllowedDOFs = inSettings.mAllowedDOFs;
        motion.mAllowSleeping = inSettings.mAllowSleeping;
        motion.mMaxLinearVelocity = inSettings.mMaxLinearVelocity;
        motion.mMaxAngularVelocity = inSettings.mMaxAngularVelocity;
        motion.mLinearDamping = inSettings.mLinearDamping;
        motion.mAngularDamping = inSettings.mAngularDamping;
        motion.mGravityFactor = inSettings.mGravityFactor;
    }
    // Comes after the motion properties exist, since they receive the mass, and before the
    // transform, which is computed from the principal frame set here.
    ApplyShapeToRigidBody(true);
    SetBulletTransform(inSettings.mPosition, inSettings.mRotation);
    if (mMotionProperties != nullptr)
    {
        // The clamping depends on the velocity limits and allowed axes copied above, so velocities
        // are set last.
        mMotionProperties->SetLinearVelocityClamped(inSettings.mLinearVelocity);
        mMotionProperties->SetAngularVelocityClamped(inSettings.mAngularVelocity);
    }
}

// Leaves the shape, Bullet body and motion properties null, as in sFixedToWorld. IsActive and the
// velocity getters cope with that, but GetPosition and GetCenterOfMassPosition dereference the
// Bullet body and must not be called on it.
Body::Body() = default;

// Defined here because the header only forward declares BulletRigidBody, and unique_ptr needs the
// complete type to delete it.
Body::~Body() = default;

Body Body::sFixedToWorld;

bool Body::IsActive() const { return mInBroadPhase && mMotionType != EMotionType::Static && mRigidBody->isActive(); }

void Body::SetSensorDetectsStatic(bool inDetectsStatic) { mSensorDetectsStatic = inDetectsStatic; }

bool Body::GetAllowSleeping() const { return mMotionProperties == nullptr || mMotionProperties->mAllowSleeping; }

void Body::SetAllowSleeping(bool inAllow)
{
    if (mMotionProperties == nullptr)
        return;
    mMotionProperties->mAllowSleeping = inAllow;
    // Restarts Bullet's rest timer, so time spent at rest before this call does not count towards
    // falling asleep.
    if (inAllow)
        mRigidBody->setDeactivationTime(0);
}

Vec3 Body::GetLinearVelocity() const
{
    return mMotionProperties != nullptr ? mMotionProperties->GetLinearVelocity() : Vec3::sZero();
}

void Body::SetLinearVelocityClamped(Vec3 inLinearVelocity)
{
    if (mMotionProperties != nullptr)
        mMotionProperties->SetLinearVelocityClamped(inLinearVelocity);
}

Vec3 Body::GetAngularVelocity() const
{
    return mMotionProperties != nullptr ? mMotionProperties->GetAngularVelocity() : Vec3::sZero();
}

void Body::SetAngularVelocityClamped(Vec3 inAngularVelocity)
{
    if (mMotionProperties != nullptr)
        mMotionProperties->SetAngularVelocityClamped(inAngularVelocity);
}

void Body::AddImpulse(Vec3 inImpulse)
{
    // An impulse of 10 N s on a body of 5 kg adds 2 m/s, before clamping.
    if (mMotionProperties != nullptr)
        SetLinearVelocityClamped(GetLinearVelocity() + inImpulse * mMotionProperties->GetInverseMass());
}

void Body::AddAngularImpulse(Vec3 inAngularImpulse)
{
    if (mMotionProperties != nullptr)
        SetAngularVelocityClamped(GetAngularVelocity() +
            mMotionProperties->MultiplyWorldSpaceInverseInertiaByVector(GetRotation(), inAngularImpulse));
}

// Inverts SetBulletTransform. The Bullet basis is body rotation times principal rotation, so
// multiplying by the transpose of the latter leaves the body rotation. Unrotated, with the centre
// of mass at (0, 5, 0) and an offset of (0, 1, 0), the origin is (0, 4, 0).
RVec3 Body::GetPosition() const
{
    const btTransform& transform = mRigidBody->getCenterOfMassTransform();
    const btMatrix3x3 rotation = transform.getBasis() * btMatrix3x3(ToBullet(mPrincipalRotation)).transpose();
    return ToDVec3(transform.getOrigin() - rotation * ToBullet(mPrincipalOffset));
}

Quat Body::GetRotation() const { return mRotation; }

void Body::FollowBulletRotation()
{
    if (!mRigidBody->isActive())
        return;

    btQuaternion principal;
    mRigidBody->getCenterOfMassTransform().getBasis().getRotation(principal);
    btQuaternion turned = (principal * ToBullet(mPrincipalRotation).inverse()).normalized();
    const btQuaternion kept = ToBullet(mRotation).normalized();
    // A quaternion and its negative are the same rotation; a negative dot product means the other
    // sign lies nearer the kept one.
    if (turned.dot(kept) < 0)
        turned = -turned;

    // Bullet rebuilds the basis of every awake body each step; that round trip moves it by
    // about 1e-16, far below what a float quaternion holds.
    constexpr btScalar cUnturned = 1.0e-9;
    // Measured against the kept quaternion, not the previous step's, so a very slow turn adds up
    // until it passes the threshold and is taken over.
    const btQuaternion change = turned - kept;
    if (std::max({std::fabs(change.x()), std::fabs(change.y()), std::fabs(change.z()), std::fabs(change.w())}) <=
        cUnturned)
        return;

    mRotation = ToQuat(turned);
}

RVec3 Body::GetCenterOfMassPosition() const { return ToDVec3(mRigidBody->getCenterOfMassTransform().getOrigin()); }

void Body::SetBulletTransform(RVec3 inPosition, Quat inRotation)
{
    mRotation = inRotation.Normalized();
    const btMatrix3x3 rotation(ToBullet(mRotation));
    btTransform transform(rotation * btMatrix3x3(ToBullet(mPrincipalRotation)),
        ToBullet(inPosition) + rotation * ToBullet(mPrincipalOffset));
    mRigidBody->setCenterOfMassTransform(transform);
}

// Leaves both the Bullet basis and mRotation untouched and moves only the origin, so repeated
// moves cannot make the rotation drift.
void Body::SetBulletPosition(RVec3 inPosition)
{
    btTransform transform = mRigidBody->getCenterOfMassTransform();
    const btMatrix3x3 rotation = transform.getBasis() * btMatrix3x3(ToBullet(mPrincipalRotation)).transpose();
    transform.setOrigin(ToBullet(inPosition) + rotation * ToBullet(mPrincipalOffset));
    mRigidBody->setCenterOfMassTransform(transform);
}

void Body::SetShapeInternal(const Shape* inShape, bool inUpdateMassProperties)
{
    // Read before the shape changes, because GetPosition needs the old principal frame. The body's
    // origin then stays put while the Bullet frame moves to the new centre of mass.
    const RVec3 position = GetPosition();
    const Quat rotation = GetRotation();
    mShape = inShape;
    ApplyShapeToRigidBody(inUpdateMassProperties);
    SetBulletTransform(position, rotation);
    // Normalising again could change the last bits of the kept quaternion.
    mRotation = rotation;
}

void Body::ApplyShapeToRigidBody(bool inUpdateMassProperties)
{
    btCollisionShape* shape = ShapeAccess::BodyShapeOf(*mShape);
    mRigidBody->setCollisionShape(shape);
    mPrincipalOffset = mShape->GetCenterOfMass();
    mPrincipalRotation = mShape->GetPrincipalRotation();

    btVector3 center;
    btScalar radius;
    shape->getBoundingSphere(center, radius);
    // The bounding sphere need not be centred on the centre of mass, so its distance is added: a
    // sphere of radius 0.5 centred 1 away gives 1.5. The lower bound keeps the radius above zero
    // for a tiny shape.
    mSleepRadius = std::max(float(center.length() + radius), 1.0e-3f);

    if (mMotionProperties != nullptr && inUpdateMassProperties)
    {
        // Zero, negative, infinite and NaN masses all take the fallback branch, since NaN fails
        // the comparison with zero.
        const float mass = mShape->GetMassProperties().mMass;
        // A body that moves needs a mass: a massless shape moves like a small unit mass.
        if (mass > 0.0f && std::isfinite(mass))
            mMotionProperties->SetMassAndInertia(mass, mShape->GetPrincipalMoments(), mPrincipalRotation);
        else
            mMotionProperties->SetMassAndInertia(1.0f, Vec3::sReplicate(0.4f), mPrincipalRotation);
    }
    else if (mMotionProperties != nullptr)
        mMotionProperties->ApplyToRigidBody();
    // Static and kinematic bodies have infinite mass for Bullet's solver.
    if (mMotionType != EMotionType::Dynamic)
        mRigidBody->setMassProps(0, btVector3(0, 0, 0));
    // Has to follow setMassProps, which marks a body of mass 0 as static in Bullet; without this a
    // kinematic body would keep the static flag.
    UpdateCollisionFlags();
}

void Body::UpdateCollisionFlags()
{
    // Clears just the three flags decided here, so any other collision flags on the Bullet body
    // survive.
    int flags = mRigidBody->getCollisionFlags() &
        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (mMotionType == EMotionType::Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (mMotionType == EMotionType::Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (mIsSensor)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    mRigidBody->setCollisionFlags(flags);
}

} // namespace JPH
