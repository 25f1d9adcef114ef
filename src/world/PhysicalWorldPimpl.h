#pragma once

#include "engine/Math/Vec3.h"
#include "engine/Physics/PhysicsSettings.h"
#include "world/CollisionLayers.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"
#include "world/SpinLock.h"

#include <boost/circular_buffer.hpp>
#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace Quilex::Physics {

/// The world's private part: its layer objects, settings, timing buffer and body lists.
class PhysicalWorld::Pimpl
{
public:
    /// Update durations kept for the average.
    static constexpr size_t cTimingSamples = 30;
    /// Bodies with active collisions that the list holds before it must grow.
    static constexpr size_t cActiveCollisionRoom = 50;

    /// Default settings, gravity (0, -9.81, 0) m/s^2 and empty lists.
    Pimpl();
    /// Releases the controlled bodies' references.
    ~Pimpl();

    /// Lists a body for body control in every step; the entry holds a reference.
    void AddBodyToStepOperations(PhysicsBody& body);
    /// Drops the body's entry, which may hold its last reference; logged when it is not listed.
    void RemoveBodyFromStepOperations(PhysicsBody& body);

    /// Maps object layers to broad-phase layers for the physics system.
    BroadPhaseLayerInterface broadPhaseLayerInterface;
    /// Tells the physics system which trees each object layer searches.
    ObjectToBroadPhaseLayerFilter objectToBroadPhaseLayerFilter;
    /// Tells the physics system which object layers collide.
    ObjectLayerPairFilter objectLayerPairFilter;
    /// Simulation settings given to the physics system at start.
    JPH::PhysicsSettings physicsSettings;
    /// Wall-clock seconds of the last cTimingSamples physics updates, oldest first.
    boost::circular_buffer<float> updateDurations{cTimingSamples};
    /// Bodies under body control; each entry holds a reference. Guarded by stepOperationsLock.
    std::vector<boost::intrusive_ptr<PhysicsBody>> bodiesNeedingOperationsEachStep;
    /// Guards bodiesNeedingOperationsEachStep.
    SpinLock stepOperationsLock;
    /// The world's gravity in m/s^2.
    JPH::Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Bodies that reported contacts in the current recording period, without references;
    /// their counts are reset when the next period starts.
    std::vector<PhysicsBody*> bodiesWithActiveCollisions;
    /// Guards bodiesWithActiveCollisions while collision jobs add to it.
    SpinLock activeCollisionsLock;
    /// Number of the current recording period; never -1 or 0 once a step ran.
    int32_t collisionRecordStep = 0;
};

} // namespace Quilex::Physics
