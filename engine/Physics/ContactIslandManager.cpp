#include "engine/Physics/ContactIslandManager.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace JPH {

void ContactIslandManager::updateActivationState(btCollisionWorld* ioWorld, btDispatcher* inDispatcher)
{
    // Every body that can move gets an element of the union-find, in object order; static and
    // kinematic bodies get none (storeIslandActivationState reads the tags the same way).
    btCollisionObjectArray& objects = ioWorld->getCollisionObjectArray();
    int numElements = 0;
    for (int i = 0; i < objects.size(); ++i)
    {
        btCollisionObject* object = objects[i];
        if (!object->isStaticOrKinematicObject())
            object->setIslandTag(numElements++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1));
    }
    initUnionFind(numElements);

    for (int i = 0; i < inDispatcher->getNumManifolds(); ++i)
    {
        const btPersistentManifold* manifold = inDispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        if (manifold->getNumContacts() > 0 && body0->mergesSimulationIslands() && body1->mergesSimulationIslands())
            getUnionFind().unite(body0->getIslandTag(), body1->getIslandTag());
    }
}

} // namespace JPH
