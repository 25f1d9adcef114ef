/*
 * Plain values with defaults, filled in by the caller and then read once by the constructor of
 * Body; changing them later does not affect a body already made.
 */
#pragma once

#include "engine/Body/AllowedDOFs.h"
#include "engine/Body/MotionType.h"
#include "engine/Core/Reference.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/ObjectLayer.h"
#include "engine/Shapes/Shape.h"

namespace JPH {

// Everything needed to create a body. The settings hold a reference to the shape; mass and
// inertia come from the shape.
class BodyCreationSettings
{
public:
    // Leaves the shape null; BodyInterface::CreateBody returns null until SetShape supplies one.
    BodyCreationSettings() = default;
    BodyCreationSettings(const Shape* inShape, RVec3 inPosition, Quat inRotation, EMotionType inMotionType,
        ObjectLayer inObjectLayer)
        : mPosition(inPosition), mRotation(inRotation), mObjectLayer(inObjectLayer), mMotionType(inMotionType),
          mShape(inShape) {}

    const Shape* GetShape() const { return mShape.GetPtr(); }
    void SetShape(const Shape* inShape) { mShape = inShape; }

    // Where the shape's origin goes, not its centre of mass.
    RVec3 mPosition = RVec3::sZero();
    Quat mRotation = Quat::sIdentity();
    Vec3 mLinearVelocity = Vec3::sZero();
    Vec3 mAngularVelocity = Vec3::sZero();
    uint64 mUserData = 0;
    ObjectLayer mObjectLayer = 0;
    EMotionType mMotionType = EMotionType::Dynamic;
    EAllowedDOFs mAllowedDOFs = EAllowedDOFs::All;
    bool mIsSensor = false;
    bool mSensorDetectsStatic = false;
    bool mAllowSleeping = true;
    float mFriction = 0.2f;
    float mRestitution = 0.0f;
    float mLinearDamping = 0.05f;
    float mAngularDamping = 0.05f;
    float mMaxLinearVelocity = 500.0f;
    // About 47.1 radians per second, which is an eighth of a turn per step at 60 steps a second.
    float mMaxAngularVelocity = 0.25f * JPH_PI * 60.0f;
    float mGravityFactor = 1.0f;

private:
    RefConst<Shape> mShape;
};

} // namespace JPH
