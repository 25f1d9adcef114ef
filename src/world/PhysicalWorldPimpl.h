#pragma once

#include <vector>

#include <boost/circular_buffer.hpp>
#include <boost/intrusive_ptr.hpp>

#include "engine/Math/Vec3.h"
#include "engine/Physics/PhysicsSettings.h"
#include "world/CollisionLayers.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"
#include "world/SpinLock.h"

namespace Quilex::Physics
{

// The world's private part: its layer objects, settings, timing buffer and body lists.
class PhysicalWorld::Pimpl
{
public:
    static constexpr size_t cTimingSamples = 30;
    static constexpr size_t cActiveCollisionRoom = 50;

    Pimpl();
    ~Pimpl();

    void AddBodyToStepOperations(PhysicsBody& body);
    void RemoveBodyFromStepOperations(PhysicsBody& body);

    BroadPhaseLayerInterface broadPhaseLayerInterface;
    ObjectToBroadPhaseLayerFilter objectToBroadPhaseLayerFilter;
    ObjectLayerPairFilter objectLayerPairFilter;
    JPH::PhysicsSettings physicsSettings;
    boost::circular_buffer<float> updateDurations{cTimingSamples};
    std::vector<boost::intrusive_ptr<PhysicsBody>> bodiesNeedingOperationsEachStep;
    SpinLock stepOperationsLock;
    JPH::Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<PhysicsBody*> bodiesWithActiveCollisions;
    SpinLock activeCollisionsLock;
    int32_t collisionRecordStep = 0;
};

} // namespace Quilex::Physics
