#pragma once

#include "engine/Body/AllowedDOFs.h"
#include "engine/Body/MotionType.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/Reference.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Shapes/Shape.h"

namespace JPH {

/// Everything needed to create a body. The settings hold a reference to the shape; mass and
/// inertia come from the shape.
class BodyCreationSettings
{
public:
    /// Settings for a dynamic body at the origin without a shape; set one before use.
    BodyCreationSettings() = default;
    /// The usual settings: shape (referenced), world placement, motion type and layer.
    BodyCreationSettings(
        const Shape* inShape, RVec3 inPosition, Quat inRotation, EMotionType inMotionType, ObjectLayer inObjectLayer)
        : mPosition(inPosition), mRotation(inRotation), mObjectLayer(inObjectLayer), mMotionType(inMotionType),
          mShape(inShape)
    {
    }

    /// The shape the body will get; null when none is set (creating fails then).
    const Shape* GetShape() const { return mShape.GetPtr(); }
    /// Replaces the shape; the settings take a reference to it.
    void SetShape(const Shape* inShape) { mShape = inShape; }

    /// World position of the body's origin, in metres.
    RVec3 mPosition = RVec3::sZero();
    /// World rotation, normalised on creation.
    Quat mRotation = Quat::sIdentity();
    /// Initial velocity of the centre of mass, in m/s (clamped; ignored when static).
    Vec3 mLinearVelocity = Vec3::sZero();
    /// Initial angular velocity, in rad/s (clamped; ignored when static).
    Vec3 mAngularVelocity = Vec3::sZero();
    /// Host value stored on the body and passed to listeners.
    uint64 mUserData = 0;
    /// Collision layer; also selects the broad-phase layer.
    ObjectLayer mObjectLayer = 0;
    /// Static, kinematic or dynamic; fixed for the body's life.
    EMotionType mMotionType = EMotionType::Dynamic;
    /// World axes along and about which the body may move.
    EAllowedDOFs mAllowedDOFs = EAllowedDOFs::All;
    /// A sensor reports contacts but nothing responds to them.
    bool mIsSensor = false;
    /// A sensor that also detects static bodies.
    bool mSensorDetectsStatic = false;
    /// Whether the body may fall asleep when it rests.
    bool mAllowSleeping = true;
    /// Friction coefficient, combined with the other body's as the square root of the product.
    float mFriction = 0.2f;
    /// Bounciness from 0 to 1, combined with the other body's as the maximum.
    float mRestitution = 0.0f;
    /// Fraction of the linear velocity lost per second (v *= 1 - c dt each step).
    float mLinearDamping = 0.05f;
    /// Fraction of the angular velocity lost per second.
    float mAngularDamping = 0.05f;
    /// Speed limit of the centre of mass, in m/s.
    float mMaxLinearVelocity = 500.0f;
    /// Limit of the angular speed, in rad/s.
    float mMaxAngularVelocity = 0.25f * JPH_PI * 60.0f;
    /// Multiplier of the system's gravity for this body (0: no gravity).
    float mGravityFactor = 1.0f;

private:
    RefConst<Shape> mShape;
};

} // namespace JPH
