#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace JPH {

/// The Bullet world of a physics system. A type of the layer's own, so that the query header
/// can point at the world without naming Bullet; the physics system's world step derives from it.
class BulletDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
};

} // namespace JPH
