#include "engine/Physics/PhysicsScene.h"

#include "engine/Body/Body.h"
#include "engine/Physics/BulletWorld.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Physics/StreamOut.h"

namespace JPH {

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::FromPhysicsSystem(const PhysicsSystem* inSystem)
{
    std::vector<BodyID> ids;
    inSystem->GetBodies(ids);
    const BodyManager& bodyManager = inSystem->mBodyManager;
    // No body changes while the snapshot is taken; body locks come before the world's
    // lock, as in the body interface.
    bodyManager.LockAllShared();
    {
        std::lock_guard worldLock(inSystem->mWorldMutex);
        std::vector<const Body*> bodies;
        for (const BodyID& id : ids)
            if (const Body* body = bodyManager.TryGetBody(id))
                bodies.push_back(body);
        if (inSystem->mWorld != nullptr)
            inSystem->mWorld->Serialize(bodies, mState);
    }
    bodyManager.UnlockAllShared();
}

void PhysicsScene::SaveBinaryState(
    StreamOut& inStream, [[maybe_unused]] bool inSaveShapes, [[maybe_unused]] bool inSaveGroupFilter) const
{
    inStream.WriteBytes(mState.data(), mState.size());
}

} // namespace JPH
