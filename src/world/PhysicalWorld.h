#pragma once

#include "engine/Body/AllowedDOFs.h"
#include "engine/Body/MotionType.h"
#include "engine/Collision/BodyID.h"
#include "engine/Collision/EActivation.h"
#include "engine/Collision/ObjectLayer.h"
#include "engine/Core/Reference.h"
#include "engine/Core/TempAllocatorImpl.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Shapes/Shape.h"
#include "world/BodyActivationListener.h"
#include "world/ClosestRayHit.h"
#include "world/ContactListener.h"
#include "world/PhysicsBody.h"
#include "world/StepListener.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

namespace Quilex::Physics {

class TrackedConstraint;
struct PhysicsRayWithUserData;

/// One simulated world: a Jolt physics system stepped at a fixed rate, its layers and
/// listeners, and the bookkeeping for the bodies created through it. The host owns it, calls
/// it and its bodies from one thread at a time, and changes bodies only while no step runs.
class PhysicalWorld
{
public:
    /// An empty world with gravity (0, -9.81, 0) m/s^2, stepped at 60 Hz.
    PhysicalWorld();
    /// Waits for a background run and releases the bodies still added, logging an error for
    /// either; the host's handles of those bodies stay valid until it releases them.
    ~PhysicalWorld();

    /// Not copyable: bodies, constraints and listeners keep the world's address.
    PhysicalWorld(const PhysicalWorld&) = delete;
    PhysicalWorld& operator=(const PhysicalWorld&) = delete;

    // World settings
    /// Acceleration of every body, in m/s^2, from the next step on.
    void SetGravity(JPH::Vec3 gravity);
    /// Sets zero gravity.
    void RemoveGravity();
    /// Writes the physics system's binary state to the file at path, replacing it; false,
    /// logged, when the file cannot be opened for writing.
    bool DumpSystemState(std::string_view path);
    /// Accepted and ignored: the module draws nothing.
    void DrawPhysics(float delta);
    /// Accepted and ignored: the module draws nothing.
    void SetDebugCameraLocation(JPH::Vec3 position);

    // Fixed-step simulation
    /// Adds delta seconds to the accumulator and runs every whole step of 1/60 s it holds; true
    /// when a step ran. Refused (logged) while a background run is pending, or for a delta
    /// that is not finite or would bring the accumulator to cMaxAccumulatedTime. A step that
    /// throws (an allocation that failed) gives its time back to the accumulator and the
    /// exception goes on; the steps before it stay done.
    bool Process(float delta);
    /// As Process, with the steps run on a worker; the host calls WaitForPhysicsToComplete
    /// before touching the world again. A second call before that is logged and ignored.
    void ProcessInBackground(float delta);
    /// Blocks until the background run ends; true when a step ran since the latest process
    /// call. An exception that ended the run is rethrown here.
    bool WaitForPhysicsToComplete();
    /// Wall-clock seconds of the last physics update.
    float GetLatestPhysicsTime() const { return latestPhysicsTime; }
    /// Mean wall-clock seconds of the last 30 physics updates.
    float GetAveragePhysicsTime() const { return averagePhysicsTime; }
    /// The world's work inside each physics update, called by its step listener: starts a
    /// recording period at a process call's first step and applies body control.
    void PerformPhysicsStepOperations(float delta);

    // Bodies
    /// A dynamic body on the Moving layer, added and woken when addToWorld; null, logged, for
    /// no shape or a full world. The returned reference is the caller's.
    boost::intrusive_ptr<PhysicsBody> CreateMovingBody(
        const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld);
    /// As CreateMovingBody; each non-zero component of lockedAxes stops translation along its
    /// axis and, with lockRotation, every rotation but the one about it.
    boost::intrusive_ptr<PhysicsBody> CreateMovingBodyWithAxisLock(const JPH::RefConst<JPH::Shape>& shape,
        JPH::DVec3 position, JPH::Quat rotation, JPH::Vec3 lockedAxes, bool lockRotation, bool addToWorld);
    /// A static body on the Static layer, added without waking when addToWorld; null, logged,
    /// for no shape or a full world.
    boost::intrusive_ptr<PhysicsBody> CreateStaticBody(
        const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position, JPH::Quat rotation, bool addToWorld);
    /// A static sensor, always added: on the Sensor layer, or on Moving and detecting static
    /// bodies too with detectStaticBodies. motionType is not used.
    boost::intrusive_ptr<PhysicsBody> CreateSensor(const JPH::RefConst<JPH::Shape>& shape, JPH::DVec3 position,
        JPH::Quat rotation, JPH::EMotionType motionType, bool detectStaticBodies);
    /// Adds a body of this world that was created without adding or detached, with its waiting
    /// constraints; a body in a world or of another world is logged and refused.
    void AddBody(PhysicsBody& body, bool activate);
    /// Takes an added body out of the simulation, kept for AddBody: its constraints and body
    /// control end and the world's reference goes. Logged and refused otherwise.
    void DetachBody(PhysicsBody& body);
    /// Removes (unless detached) and destroys the Jolt body; the companion lives on while
    /// references remain. A null body is ignored, a body not in this world logged.
    void DestroyBody(const boost::intrusive_ptr<PhysicsBody>& body);

    // Operations on one body by its id, each under the body's lock, outside the steps; an id
    // that names no body is logged unless the operation says otherwise
    /// Linear damping, and angular damping unless null (both 1/s); a body that cannot move
    /// is left alone.
    void SetDamping(JPH::BodyID bodyId, float linearDamping, const float* angularDamping);
    /// Position (metres) and rotation; zero position and all-zero rotation for an unknown id.
    void ReadBodyTransform(JPH::BodyID bodyId, JPH::DVec3& position, JPH::Quat& rotation) const;
    /// Linear (m/s) and angular (rad/s) velocity; zeros for an unknown id.
    void ReadBodyVelocity(JPH::BodyID bodyId, JPH::Vec3& velocity, JPH::Vec3& angularVelocity) const;
    /// Adds an impulse (kg m/s) at the centre of mass; a sleeping body is not woken.
    void GiveImpulse(JPH::BodyID bodyId, JPH::Vec3 impulse);
    /// Adds an angular impulse (kg m^2/s); a sleeping body is not woken.
    void GiveAngularImpulse(JPH::BodyID bodyId, JPH::Vec3 angularImpulse);
    /// Replaces the linear velocity (m/s), clamped to the body's limit; a sleeping body is not woken.
    void SetVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity);
    /// Replaces the angular velocity (rad/s), clamped to the body's limit; a sleeping body is not woken.
    void SetAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 angularVelocity);
    /// Both velocities under one lock, as SetVelocity and SetAngularVelocity.
    void SetVelocityAndAngularVelocity(JPH::BodyID bodyId, JPH::Vec3 velocity, JPH::Vec3 angularVelocity);
    /// Whether the body may fall asleep once it comes to rest.
    void SetBodyAllowSleep(JPH::BodyID bodyId, bool allowSleep);
    /// Moves the body to position (metres), waking it with activate; an unknown id is ignored.
    void SetPosition(JPH::BodyID bodyId, JPH::DVec3 position, bool activate);
    /// Moves and turns the body; without activate the body is not woken and an unchanged
    /// transform is not written. An unknown id is ignored.
    void SetPositionAndRotation(JPH::BodyID bodyId, JPH::DVec3 position, JPH::Quat rotation, bool activate);
    /// Puts a body more than 0.0005 m off the plane y = 0 back on it without waking it; true
    /// when it moved, false also for an unknown id.
    bool FixBodyYCoordinateToZero(JPH::BodyID bodyId);
    /// Gives the body shape (not empty) and its mass properties; a detached body is never woken.
    void ChangeBodyShape(PhysicsBody& body, const JPH::RefConst<JPH::Shape>& shape, bool activate);

    // Body control: every step pushes the body and turns it toward a target rotation
    /// Starts control or replaces its values; rotationRate <= 0 and a detached body are logged
    /// and refused. While control is on, the world's step list holds a reference to the body.
    void SetBodyControl(PhysicsBody& body, JPH::Vec3 movement, JPH::Quat targetRotation, float rotationRate);

    // Body control and constraints, as far as a body's departure from the world needs them
    /// Ends body control, if on, and drops the step list's reference.
    void DisableBodyControl(PhysicsBody& body);
    /// Takes a constraint of this world out of the simulation and off its bodies; a
    /// constraint of no or another world is logged and left alone.
    void DestroyConstraint(TrackedConstraint& constraint);
    /// Holds the body's centre of mass on the set world axes of axis (and, with lockRotation,
    /// its orientation about the other axes); empty when the body cannot be locked. It waits
    /// in the body's list until a body not yet in the simulation is added.
    boost::intrusive_ptr<TrackedConstraint> CreateAxisLockConstraint(
        PhysicsBody& body, JPH::Vec3 axis, bool lockRotation);

    // Ray casts along the segment from start to start + ray
    /// Writes up to maxResults hits, in the order the query finds them, into results and
    /// returns their number; no storage (null or maxResults < 1) is logged and gives 0.
    int CastRayGetAllUserData(JPH::DVec3 start, JPH::Vec3 ray, PhysicsRayWithUserData* results, int maxResults);
    /// The nearest hit along the segment, if any.
    ClosestRayHit CastRay(JPH::DVec3 start, JPH::Vec3 ray);

    // Collision rules of one body; a change of the published flag bits rewrites the Jolt
    // body's user data under its write lock
    /// Publishes the body's three low flag bits beside its address; logged when the body
    /// cannot be locked, and the changed rules then do not apply.
    void UpdateBodyUserPointer(const PhysicsBody& body);
    /// Adds ignoredBody to the ignore list (once only with skipDuplicates) and marks the list in use.
    void AddCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody, bool skipDuplicates);
    /// Erases the first entry of ignoredBody; false when there was none. The list stays
    /// marked in use, even when empty.
    bool RemoveCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody);
    /// Replaces the list with the one body that ignoredBodies refers to (count < 1 empties it,
    /// count > 1 is logged) and marks it in use.
    void SetCollisionIgnores(PhysicsBody& body, PhysicsBody* const& ignoredBodies, int count);
    /// Makes onlyIgnoredBody the list's one entry and marks the list in use.
    void SetSingleCollisionIgnore(PhysicsBody& body, const PhysicsBody& onlyIgnoredBody);
    /// Empties the ignore list and drops its marking.
    void ClearCollisionIgnores(PhysicsBody& body);
    /// While disabled, every contact pair with the body is rejected.
    void SetCollisionDisabledState(PhysicsBody& body, bool disabled);
    /// Makes contact validation ask callback, on physics job threads, about each pair of the
    /// body; a null callback is logged and only clears the filter.
    void AddCollisionFilter(PhysicsBody& body, CollisionFilterCallback callback);
    /// Removes the filter callback and its marking.
    void DisableCollisionFilter(PhysicsBody& body);

    // Collision recording into a host array; the result points to the live record count
    /// Starts recording the body's contacts into the host's array of maxRecordedCollisions
    /// records, which the host reads between process calls. Below 1 record: logged, recording
    /// stops, null.
    int32_t* EnableCollisionRecording(
        PhysicsBody& body, PhysicsCollision* collisionRecordingTarget, int maxRecordedCollisions);
    /// Stops recording and forgets the host's array.
    void DisableCollisionRecording(PhysicsBody& body);
    /// Called by the contact listener, once per body and process call, from physics jobs.
    void ReportBodyWithActiveCollisions(PhysicsBody& body);

    /// The Jolt physics system the world owns.
    JPH::PhysicsSystem& GetPhysicsSystem() { return *physicsSystem; }
    /// Bodies currently added through this world; detached bodies are not counted.
    int32_t GetBodyCount() const { return bodyCount; }

    /// Steps after a body change until the broad phase is optimised; 0 when idle.
    int32_t GetStepsUntilOptimize() const { return stepsUntilOptimize; }
    /// A body was created or destroyed since the last step, which then starts the countdown.
    bool HaveBodiesChanged() const { return bodiesChanged; }

    /// Bytes of scratch memory for each physics update (32 MiB).
    static constexpr uint32_t cTempAllocatorSize = 32 * 1024 * 1024;

    /// Bound on the accumulator's magnitude after a delta is added. Below 64 s the float
    /// accumulator's unit in the last place is at most 2^-18 s, so the rounding of all the
    /// step subtractions of one countdown adds up to less than a third of a step and a call
    /// runs the steps its delta is worth; from 2^19 s on a subtraction no longer changes it.
    static constexpr float cMaxAccumulatedTime = 64.0f;

private:
    class Pimpl;

    void InitPhysicsWorld();

    /// Marks a new process call and adds an accepted delta to the accumulator; a delta that
    /// is not finite or takes the accumulator to cMaxAccumulatedTime is refused with an error
    /// that names exportName, the export that passed the delta on.
    bool AddToAccumulator(float delta, const char* exportName);
    /// While the accumulator exceeds one step: takes a step off it and runs that step.
    bool RunDueSteps();
    void StepPhysics(float step);
    void StepAllPhysicsStepsInBackground();
    void CountDownToBroadPhaseOptimization();
    void RecordUpdateDuration(float seconds);
    float StepLength() const { return 1.0f / physicsFrameRate; }

    /// The creators' shared start: an empty shape is refused with the creator's message.
    boost::intrusive_ptr<PhysicsBody> CreateBodyWithShape(const JPH::RefConst<JPH::Shape>& shape,
        const char* noShapeMessage, JPH::EMotionType motionType, JPH::ObjectLayer layer, JPH::DVec3 position,
        JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs, bool isSensor);
    boost::intrusive_ptr<PhysicsBody> CreateBody(const JPH::Shape& shape, JPH::EMotionType motionType,
        JPH::ObjectLayer layer, JPH::DVec3 position, JPH::Quat rotation, JPH::EAllowedDOFs allowedDOFs, bool isSensor);
    boost::intrusive_ptr<PhysicsBody> OnBodyCreated(boost::intrusive_ptr<PhysicsBody>&& body, bool addToWorld);
    void OnPostBodyAdded(PhysicsBody& body);
    void OnBodyPreLeaveWorld(PhysicsBody& body);
    void OnPostBodyLeaveWorld(PhysicsBody& body);
    void AddWaitingConstraints(PhysicsBody& body);
    void ForgetActiveCollisions(PhysicsBody& body);
    void ReleaseBodiesLeftInWorld();
    /// The body records this world and its id names its Jolt body in this physics system.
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
    /// What made the latest background run fail, until a wait reports it.
    std::exception_ptr backgroundFailure;

    const uint32_t maxBodies = 10240;
    const uint32_t maxBodyMutexes = 0;
    const uint32_t maxBodyPairs = 65536;
    const uint32_t maxContactConstraints = 20480;

    std::unique_ptr<Pimpl> pimpl;
};

} // namespace Quilex::Physics
