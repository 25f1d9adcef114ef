#pragma once

#include "engine/Body/Body.h"
#include "engine/Bullet/RigidBody.h"

namespace JPH {

// The Bullet side of a body, for the layer's own Bullet code.
struct BodyAccess
{
    static btRigidBody& RigidBodyOf(const Body& inBody) { return inBody.GetRigidBody(); }
};

} // namespace JPH
