/*
 * Answers the host's questions about a shape's mass and its response to a torque, using the
 * engine's mass properties. The exports log an error and answer zero for a handle that holds no
 * shape, so the calculation itself can take a plain shape reference. The handle pointer must not
 * be null.
 */
#include "shapes/ShapeQueries.h"

#include "core/Logger.h"
#include "shapes/ShapeWrapper.h"
#include "core/Conversions.h"

#include "quilex_native.h"

namespace Quilex::Physics {

JPH::Vec3 CalculateResultingAngularVelocity(const JPH::Shape& shape, JPH::Vec3 torque, float deltaTime)
{
    // The inverse inertia taken apart as a rotation and its diagonal; for the symmetric
    // tensor the rotation is the identity up to rounding.
    const JPH::Mat44 inverseInertia = shape.GetMassProperties().mInertia.Inversed();
    const JPH::Mat44 rotation = JPH::Mat44::sRotation(inverseInertia.GetQuaternion().Normalized());
    const JPH::Vec3 diagonal = inverseInertia.GetDiagonal3();
    // Read from the right: rotate the torque by the transpose, scale each axis, rotate back. With
    // an identity rotation, diagonal (2, 2, 2), torque (0, 3, 0) and deltaTime 0.5, the function
    // gives (0, 3, 0).
    const JPH::Vec3 angularVelocity = rotation.Multiply3x3(diagonal * rotation.Multiply3x3Transposed(torque));
    return deltaTime * angularVelocity;
}

} // namespace Quilex::Physics

using Quilex::Physics::ShapeWrapper;

extern "C" QUILEX_EXPORT float ShapeGetMass(ShapeWrapper* shape)
{
    if (shape->GetShape() == nullptr)
    {
        Quilex::Logger::Get().Log("Cannot get mass of shape wrapper with no shape", Quilex::LogLevel::Error);
        return 0.0f;
    }
    return shape->GetShape()->GetMassProperties().mMass;
}

extern "C" QUILEX_EXPORT JVecF3 ShapeCalculateResultingAngularVelocity(
    ShapeWrapper* shape, JVecF3 torque, float deltaTime)
{
    if (shape->GetShape() == nullptr)
    {
        Quilex::Logger::Get().Log(
            "Cannot calculate angular velocity of shape wrapper with no shape", Quilex::LogLevel::Error);
        return JVecF3{0.0f, 0.0f, 0.0f};
    }
    return Quilex::Physics::ToHost(
        Quilex::Physics::CalculateResultingAngularVelocity(*shape->GetShape(), Quilex::Physics::ToJolt(torque), deltaTime));
}
