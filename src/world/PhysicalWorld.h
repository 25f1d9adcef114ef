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
#include "engine/Physics/EActivation.h"
#include "engine/Physics/ObjectLayer.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Shapes/Shape.h"
#include "world/BodyActivationListener.h"
#include "world/ClosestRayHit.h"
#include "world/ContactListener.h"
#include "world/PhysicsBody.h"
#include "world/StepListener.h"

namespace Quilex::Physics
{

class TrackedConstraint;
struct PhysicsRayWithUserData;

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

    // Operations on one body by its id, each under the body's lock, outside the steps
    void SetDamping(JPH::BodyID bodyId, float linearDamping, const float* angularDamping);
    void ReadBodyTransform(JPH::BodyID bodyId, JPH::DVec3& position, JPH::Quat& rotation) const;
    void ReadBodyVelocity(JPH::BodyID bodyId, JPH::Vec3& velocity, JPH::Vec3& angularVelocity) const;
    void GiveImpulse(JPH::BodyID bodyId, JPH::Vec3 impulse);
    void GiveAngularImpulse(JPH::BodyID bodyId, JPH::Vec3 angularImpulse);
    void SetVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity);
    void SetAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 angularVelocity);
    void SetVelocityAndAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity, JPH::Vec3 angularVelocity);
    void SetBodyAllowSleep(JPH::BodyID bodyId, bool allowSleep);
    void SetPosition(JPH::BodyID bodyId, JPH::DVec3 position, bool activate);
    void SetPositionAndRotation(JPH::BodyID bodyId, JPH::DVec3 position, JPH::Quat rotation, bool activate);
    bool FixBodyYCoordinateToZero(JPH::BodyID bodyId);
    void ChangeBodyShape(PhysicsBody& body, const JPH::RefConst<JPH::Shape>& shape, bool activate);

    // Body control: every step pushes the body and turns it toward a target rotation
    void SetBodyControl(PhysicsBody& body, JPH::Vec3 movement, JPH::Quat targetRotation, float rotationRate);

    // Body control and constraints, as far as a body's departure from the world needs them
    void DisableBodyControl(PhysicsBody& body);
    void DestroyConstraint(TrackedConstraint& constraint);
    // Holds the body's centre of mass on the set world axes of axis (and, with lockRotation,
    // its orientation about the other axes); empty when the body cannot be locked.
    boost::intrusive_ptr<TrackedConstraint> CreateAxisLockConstraint(
        PhysicsBody& body, JPH::Vec3 axis, bool lockRotation);

    // Ray casts along the segment from start to start + ray
    int CastRayGetAllUserData(JPH::DVec3 start, JPH::Vec3 ray, PhysicsRayWithUserData* results, int maxResults);
    ClosestRayHit CastRay(JPH::DVec3 start, JPH::Vec3 ray);

    // Collision rules of one body; a change of the published flag bits rewrites the Jolt
    // body's user data under its write lock
    void UpdateBodyUserPointer(const PhysicsBody& body);
    void AddCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody, bool skipDuplicates);
    bool RemoveCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody);
    void SetCollisionIgnores(PhysicsBody& body, PhysicsBody* const& ignoredBodies, int count);
    void SetSingleCollisionIgnore(PhysicsBody& body, const PhysicsBody& onlyIgnoredBody);
    void ClearCollisionIgnores(PhysicsBody& body);
    void SetCollisionDisabledState(PhysicsBody& body, bool disabled);
    void AddCollisionFilter(PhysicsBody& body, CollisionFilterCallback callback);
    void DisableCollisionFilter(PhysicsBody& body);

    // Collision recording into a host array; the result points to the live record count
    int32_t* EnableCollisionRecording(
        PhysicsBody& body, PhysicsCollision* collisionRecordingTarget, int maxRecordedCollisions);
    void DisableCollisionRecording(PhysicsBody& body);
    // Called by the contact listener, once per body and process call, from physics jobs.
    void ReportBodyWithActiveCollisions(PhysicsBody& body);

    JPH::PhysicsSystem& GetPhysicsSystem() { return *physicsSystem; }
    int32_t GetBodyCount() const { return bodyCount; }

    // Steps after a body change until the broad phase is optimised; 0 when idle.
    int32_t GetStepsUntilOptimize() const { return stepsUntilOptimize; }
    bool HaveBodiesChanged() const { return bodiesChanged; }

    static constexpr uint32_t cTempAllocatorSize = 32 * 1024 * 1024;

    // Bound on the accumulator's magnitude after a delta is added. Below 64 s the float
    // accumulator's unit in the last place is at most 2^-18 s, so the rounding of all the
    // step subtractions of one countdown adds up to less than a third of a step and a call
    // runs the steps its delta is worth; from 2^19 s on a subtraction no longer changes it.
    static constexpr float cMaxAccumulatedTime = 64.0f;

private:
    class Pimpl;

    void InitPhysicsWorld();

    // Adds an accepted delta to the accumulator and marks a new process call; a delta that
    // is not finite or takes the accumulator to cMaxAccumulatedTime is logged and refused.
    bool AddToAccumulator(float delta);
    // While the accumulator exceeds one step: takes a step off it and runs that step.
    bool RunDueSteps();
    void StepPhysics(float step);
    void StepAllPhysicsStepsInBackground();
    void CountDownToBroadPhaseOptimization();
    void RecordUpdateDuration(float seconds);
    float StepLength() const { return 1.0f / physicsFrameRate; }

    // The creators' shared start: an empty shape is refused with the creator's message.
    boost::intrusive_ptr<PhysicsBody> CreateBodyWithShape(const JPH::RefConst<JPH::Shape>& shape,
        const char* noShapeMessage, JPH::EMotionType motionType, JPH::ObjectLayer layer, JPH::DVec3 position,
        JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs, bool isSensor);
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
    static JPH::EActivation ActivationFor(bool activate)
    {
        return activate ? JPH::EActivation::Activate : JPH::EActivation::DontActivate;
    }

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
