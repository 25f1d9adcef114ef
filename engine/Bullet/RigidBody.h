#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace JPH {

/// The Bullet rigid body of a JPH::Body. A type of the layer's own, so that the body and
/// motion headers can hold one without naming Bullet.
class BulletRigidBody final : public btRigidBody
{
public:
    using btRigidBody::btRigidBody;
};

} // namespace JPH
