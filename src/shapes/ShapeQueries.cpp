#include "shapes/ShapeQueries.h"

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
