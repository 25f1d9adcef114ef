#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include <boost/intrusive_ptr.hpp>

#include "engine/Body/BodyID.h"
#include "engine/Body/AllowedDOFs.h"
#include "engine/Body/MotionType.h"
#include "engine/Core/Reference.h"
#include "engine/Core/TempAllocatorImpl.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/ObjectLayer.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Shapes/Shape.h"
#include "world/BodyActivationListener.h"
#include "world/ContactListener.h"
#include "world/PhysicsBody.h"
#include "world/StepListener.h"

namespace Quilex::Physics
{

class TrackedConstraint;

// One simulated world: a Jolt physics system stepped at a fixed rate, its layers and
// listeners, and the bookkeeping for the bodies created through it. The host owns it.
class PhysicalWorld
{
public:
    PhysicalWorld();
    ~PhysicalWorld();

    PhysicalWorld(const PhysicalWorld&) = delete;
    PhysicalWorld& operator=(const PhysicalWorld&) = delete;

    // World settings
    void SetGravity(JPH::Vec3 gravity);
    void RemoveGravity();
    bool DumpSystemState(std::string_view path);
    void DrawPhysics(float delta);
    void SetDebugCameraLocation(JPH::Vec3 position);

    // Fixed-step simulation
    bool Process(float delta);
    void ProcessInBackground(float delta);
    bool WaitForPhysicsToComplete();
    float GetLatestPhysicsTime() const { return latestPhysicsTime; }
    float GetAveragePhysicsTime() const { return averagePhysicsTime; }
    // The world's work inside each physics update, called by its step listener.
    void PerformPhysicsStepOperations(float delta);

    // Bodies
    boost::intrusive_ptr<PhysicsBody> CreateMovingBody(
        const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld);
    boost::intrusive_ptr<PhysicsBody> CreateMovingBodyWithAxisLock(const JPH::RefConst<JPH::Shape>& shape,
        JPH::DVec3 position, JPH::Quat rotation, JPH::Vec3 lockedAxes, bool lockRotation, bool addToWorld);
    boost::intrusive_ptr<PhysicsBody> CreateStaticBody(
        const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld);
    boost::intrusive_ptr<PhysicsBody> CreateSensor(const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position,
        JPH::Quat rotation, JPH::EMotionType motionType, bool detectStaticBodies);
    void AddBody(PhysicsBody& body, bool activate);
    void DetachBody(PhysicsBody& body);
    void DestroyBody(const boost::intrusive_ptr<PhysicsBody>& body);

    // Body control and constraints, as far as a body's departure from the world needs them
    void DisableBodyControl(PhysicsBody& body);
    void DestroyConstraint(TrackedConstraint& constraint);

    JPH::PhysicsSystem& GetPhysicsSystem() { return *physicsSystem; }
    int32_t GetBodyCount() const { return bodyCount; }

    // Steps after a body change until the broad phase is optimised; 0 when idle.
    int32_t GetStepsUntilOptimize() const { return stepsUntilOptimize; }
    bool HaveBodiesChanged() const { return bodiesChanged; }

    static constexpr uint32_t TempAllocatorSize = 32 * 1024 * 1024;

private:
    class Pimpl;

    void InitPhysicsWorld();

    void StepPhysics(float step);
    void StepAllPhysicsStepsInBackground();
    void CountDownToBroadPhaseOptimization();
    void RecordUpdateDuration(float seconds);
    float StepLength() const { return 1.0f / physicsFrameRate; }

    boost::intrusive_ptr<PhysicsBody> CreateBody(const JPH::Shape& shape, JPH::EMotionType motionType,
        JPH::ObjectLayer layer, JPH::DVec3 position, JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs,
        bool isSensor);
    boost::intrusive_ptr<PhysicsBody> OnBodyCreated(boost::intrusive_ptr<PhysicsBody>&& body, bool addToWorld);
    void OnPostBodyAdded(PhysicsBody& body);
    void OnBodyPreLeaveWorld(PhysicsBody& body);
    void OnPostBodyLeaveWorld(PhysicsBody& body);
    void AddWaitingConstraints(PhysicsBody& body);
    void ForgetActiveCollisions(PhysicsBody& body);
    void ReleaseBodiesLeftInWorld();
    // The body records this world and its id names its Jolt body in this physics system.
    bool HoldsJoltBodyOf(const PhysicsBody& body) const;

    void ApplyBodyControl(PhysicsBody& body, float stepLength);

    float elapsedSinceUpdate = 0;
    int32_t bodyCount = 0;
    bool bodiesChanged = true;
    int32_t stepsUntilOptimize = 1;
    float latestPhysicsTime = 0;
    float averagePhysicsTime = 0;

    std::unique_ptr<JPH::PhysicsSystem> physicsSystem;
    std::unique_ptr<ContactListener> contactListener;
    std::unique_ptr<BodyActivationListener> activationListener;
    std::unique_ptr<StepListener> stepListener;
    std::unique_ptr<JPH::TempAllocatorImpl> tempAllocator;

    const float physicsFrameRate = 60;
    const int32_t collisionStepsPerUpdate = 1;
    const int32_t broadphaseOptimizationInterval = 67;

    bool newProcessCall = true;
    std::atomic<bool> backgroundRunning{false};

    const uint32_t maxBodies = 10240;
    const uint32_t maxBodyMutexes = 0;
    const uint32_t maxBodyPairs = 65536;
    const uint32_t maxContactConstraints = 20480;

    std::unique_ptr<Pimpl> pimpl;
};

} // namespace Quilex::Physics
