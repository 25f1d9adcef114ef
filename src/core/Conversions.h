#pragma once

#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "quilex_native.h"

namespace Quilex::Physics {

// The host's records and Jolt's vectors, component by component; nothing is normalised.
inline JPH::Vec3 ToJolt(JVecF3 vector) { return JPH::Vec3(vector.x, vector.y, vector.z); }

inline JPH::DVec3 ToJolt(JVec3 vector) { return JPH::DVec3(vector.x, vector.y, vector.z); }

inline JPH::Quat ToJolt(JQuat rotation) { return JPH::Quat(rotation.x, rotation.y, rotation.z, rotation.w); }

inline JVecF3 ToHost(JPH::Vec3 vector) { return JVecF3{vector.GetX(), vector.GetY(), vector.GetZ()}; }

inline JVec3 ToHost(JPH::DVec3 vector) { return JVec3{vector.GetX(), vector.GetY(), vector.GetZ()}; }

inline JQuat ToHost(JPH::Quat rotation)
{
    return JQuat{rotation.GetX(), rotation.GetY(), rotation.GetZ(), rotation.GetW()};
}

} // namespace Quilex::Physics
