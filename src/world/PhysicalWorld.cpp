/*
 * Builds a simulated world around a Jolt physics system, takes it down again, and handles its
 * gravity and state dump. Construction creates the private part first, because setting up the
 * system reads the layer filters, settings and gravity from it, and then attaches the listeners.
 * Destruction waits for a background run and takes out the bodies still added while the system and
 * the bookkeeping exist; only then do the members go.
 */
#include "world/PhysicalWorld.h"

#include "core/Logger.h"
#include "engine/Physics/BodyInterface.h"
#include "engine/Physics/PhysicsScene.h"
#include "engine/Physics/StreamOutWrapper.h"
#include "world/PhysicalWorldPimpl.h"

#include <immintrin.h>

#include <fstream>
#include <string>
#include <vector>

namespace Quilex::Physics {

PhysicalWorld::Pimpl::Pimpl() { bodiesWithActiveCollisions.reserve(cActiveCollisionRoom); }

PhysicalWorld::Pimpl::~Pimpl()
{
    bodiesWithActiveCollisions.clear();
    for (auto& body : bodiesNeedingOperationsEachStep)
        body.reset();
}

PhysicalWorld::PhysicalWorld() : pimpl(std::make_unique<Pimpl>())
{
    tempAllocator = std::make_unique<JPH::TempAllocatorImpl>(cTempAllocatorSize);
    InitPhysicsWorld();
}

void PhysicalWorld::InitPhysicsWorld()
{
    physicsSystem = std::make_unique<JPH::PhysicsSystem>();
    // Jolt keeps references to the layer interface and filters, not copies, so they live in the
    // private part. A mutex count of 0 leaves the number to Jolt.
    physicsSystem->Init(maxBodies, maxBodyMutexes, maxBodyPairs, maxContactConstraints, pimpl->broadPhaseLayerInterface,
        pimpl->objectToBroadPhaseLayerFilter, pimpl->objectLayerPairFilter);
    physicsSystem->SetPhysicsSettings(pimpl->physicsSettings);
    physicsSystem->SetGravity(pimpl->gravity);

    contactListener = std::make_unique<ContactListener>();
    // Jolt stores only the address, as it does for the two listeners below, so the world's members
    // must keep them alive while the system steps.
    physicsSystem->SetContactListener(contactListener.get());

    activationListener = std::make_unique<BodyActivationListener>();
    physicsSystem->SetBodyActivationListener(activationListener.get());

    stepListener = std::make_unique<StepListener>(*this);
    physicsSystem->AddStepListener(stepListener.get());
}

PhysicalWorld::~PhysicalWorld()
{
    if (backgroundRunning.load())
    {
        Logger::Get().Log("World is being destroyed while a background operation is in progress", LogLevel::Error);
        while (backgroundRunning.load())
            _mm_pause();
    }

    if (bodyCount != 0)
    {
        Logger::Get().Log(
            "PhysicalWorld destroyed while not all bodies were removed, existing bodies: " + std::to_string(bodyCount),
            LogLevel::Error);
        ReleaseBodiesLeftInWorld();
    }

    // The remaining members go in reverse order of declaration: the private part, the
    // temp allocator, the step, activation and contact listeners, the physics system.
}

void PhysicalWorld::ReleaseBodiesLeftInWorld()
{
    auto& bodyInterface = physicsSystem->GetBodyInterface();

    std::vector<JPH::BodyID> ids;
    // The ids are a copy, so destroying bodies inside the loop does not disturb it.
    physicsSystem->GetBodies(ids);

    for (const auto id : ids)
    {
        // Only bodies in the simulation are sure to have a live companion: the world
        // holds a reference to each of them.
        if (!bodyInterface.IsAdded(id))
            continue;

        auto* body = PhysicsBody::FromUserData(bodyInterface.GetUserData(id));
        if (body == nullptr || body->containedInWorld != this)
            continue;

        // The order matters: the preparation runs while the body is still in the simulation, and
        // Jolt wants a body removed before it is destroyed.
        OnBodyPreLeaveWorld(*body);
        bodyInterface.RemoveBody(id);
        bodyInterface.DestroyBody(id);
        body->MarkRemovedFromWorld();
        OnPostBodyLeaveWorld(*body);
    }
}

void PhysicalWorld::SetGravity(JPH::Vec3 gravity)
{
    pimpl->gravity = gravity;
    physicsSystem->SetGravity(gravity);
}

void PhysicalWorld::RemoveGravity() { SetGravity(JPH::Vec3::sZero()); }

bool PhysicalWorld::DumpSystemState(std::string_view path)
{
    const JPH::Ref<JPH::PhysicsScene> scene = new JPH::PhysicsScene;
    scene->FromPhysicsSystem(physicsSystem.get());

    // A string_view need not end in a null character, so the path is copied before it is used to
    // open the file.
    const std::string pathText(path);
    std::ofstream file(pathText, std::ios::out | std::ios::binary | std::ios::trunc);
    const bool opened = file.is_open();

    if (opened)
    {
        JPH::StreamOutWrapper stream(file);
        // The two flags include the shapes and the group filters in the dump.
        scene->SaveBinaryState(stream, true, true);
    }
    else
    {
        Logger::Get().Log("Can't dump physics state to non-writable file at: " + pathText, LogLevel::Error);
    }

    return opened;
}

void PhysicalWorld::DrawPhysics(float) {}

void PhysicalWorld::SetDebugCameraLocation(JPH::Vec3) {}

} // namespace Quilex::Physics
