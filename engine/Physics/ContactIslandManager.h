#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace JPH {

/// Bullet's island manager with islands built from contacts: two bodies share an island when
/// a manifold between them has contact points this step (constraints are added by the world).
/// Bullet's own version unites every pair whose bounds overlap, so bodies whose pair was
/// rejected, filtered out or that merely come close would wake and sleep together.
class ContactIslandManager final : public btSimulationIslandManager
{
public:
    void updateActivationState(btCollisionWorld* ioWorld, btDispatcher* inDispatcher) override;
};

} // namespace JPH
