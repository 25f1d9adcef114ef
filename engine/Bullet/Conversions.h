#pragma once

// Conversions between the engine's math types and Bullet's (double precision).

#include "engine/Math/DVec3.h"
#include "engine/Math/Mat44.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace JPH {

inline btVector3 ToBullet(Vec3 inV) { return btVector3(inV.GetX(), inV.GetY(), inV.GetZ()); }
inline btVector3 ToBullet(DVec3 inV) { return btVector3(inV.GetX(), inV.GetY(), inV.GetZ()); }
inline btQuaternion ToBullet(Quat inQ) { return btQuaternion(inQ.GetX(), inQ.GetY(), inQ.GetZ(), inQ.GetW()); }

inline btTransform ToBullet(const Mat44& inTransform)
{
    const btMatrix3x3 basis(inTransform(0, 0), inTransform(0, 1), inTransform(0, 2), inTransform(1, 0),
        inTransform(1, 1), inTransform(1, 2), inTransform(2, 0), inTransform(2, 1), inTransform(2, 2));
    return btTransform(basis, ToBullet(inTransform.GetTranslation()));
}

inline Vec3 ToVec3(const btVector3& inV) { return Vec3(float(inV.x()), float(inV.y()), float(inV.z())); }
inline DVec3 ToDVec3(const btVector3& inV) { return DVec3(inV.x(), inV.y(), inV.z()); }
inline Quat ToQuat(const btQuaternion& inQ)
{
    return Quat(float(inQ.x()), float(inQ.y()), float(inQ.z()), float(inQ.w()));
}

/// The linear / angular factor of a Bullet body for a set of allowed degrees of freedom:
/// 1 on the world axes the body may use, 0 on the others.
inline btVector3 LinearFactor(uint8 inAllowedDOFs)
{
    return btVector3((inAllowedDOFs & 0x01) ? 1 : 0, (inAllowedDOFs & 0x02) ? 1 : 0, (inAllowedDOFs & 0x04) ? 1 : 0);
}

inline btVector3 AngularFactor(uint8 inAllowedDOFs)
{
    return btVector3((inAllowedDOFs & 0x08) ? 1 : 0, (inAllowedDOFs & 0x10) ? 1 : 0, (inAllowedDOFs & 0x20) ? 1 : 0);
}

} // namespace JPH
