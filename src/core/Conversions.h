#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "quilex_native.h"

namespace Quilex::Physics {

/// The host's single-precision vector as a Jolt vector, component by component.
inline JPH::Vec3 ToJolt(JVecF3 vector) { return JPH::Vec3(vector.x, vector.y, vector.z); }

/// The host's double-precision position (metres) as a Jolt double vector.
inline JPH::DVec3 ToJolt(JVec3 vector) { return JPH::DVec3(vector.x, vector.y, vector.z); }

/// The host's rotation (x, y, z, w) as a Jolt quaternion; it is not normalised.
inline JPH::Quat ToJolt(JQuat rotation) { return JPH::Quat(rotation.x, rotation.y, rotation.z, rotation.w); }

/// A Jolt vector as the host's single-precision record.
inline JVecF3 ToHost(JPH::Vec3 vector) { return JVecF3{vector.GetX(), vector.GetY(), vector.GetZ()}; }

/// A Jolt double vector as the host's double-precision record.
inline JVec3 ToHost(JPH::DVec3 vector) { return JVec3{vector.GetX(), vector.GetY(), vector.GetZ()}; }

/// A Jolt quaternion as the host's rotation record (x, y, z, w), as it is.
inline JQuat ToHost(JPH::Quat rotation)
{
    return JQuat{rotation.GetX(), rotation.GetY(), rotation.GetZ(), rotation.GetW()};
}

} // namespace Quilex::Physics
