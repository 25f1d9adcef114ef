#pragma once

#include "engine/Body/BodyLockInterface.h"
#include "engine/Body/BodyManager.h"
#include "engine/Collision/BodyID.h"
#include "engine/Constraints/Constraint.h"
#include "engine/Core/Memory.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/BodyInterface.h"
#include "engine/Physics/EPhysicsUpdateError.h"
#include "engine/Physics/PhysicsPhaseTimes.h"
#include "engine/Physics/PhysicsSettings.h"
#include "engine/Query/NarrowPhaseQuery.h"

#include <memory>
#include <mutex>
#include <vector>

namespace JPH {

class Body;
class BodyActivationListener;
class BroadPhaseLayerInterface;
class ContactListener;
class JobSystem;
class ObjectLayerPairFilter;
class ObjectVsBroadPhaseLayerFilter;
class PhaseRunner;
class PhysicsStepListener;
class TempAllocator;
class BulletWorld;
struct NarrowPhaseContext;

/// A simulated world of rigid bodies on Bullet. Bodies are created, added and changed
/// through the body interfaces; Update advances the world on a job system.
class PhysicsSystem
{
public:
    JPH_OVERRIDE_NEW_DELETE

    PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    /// Destroys every body still in the table.
    ~PhysicsSystem();

    /// inNumBodyMutexes 0 picks a default. The layer objects must outlive the system.
    /// inMaxBodyPairs and inMaxContactConstraints bound the broad-phase pairs and the
    /// touching manifolds that one step handles; beyond them Update reports an error flag
    /// and drops the rest for that step.
    void Init(uint inMaxBodies, uint inNumBodyMutexes, uint inMaxBodyPairs, uint inMaxContactConstraints,
        const BroadPhaseLayerInterface& inBroadPhaseLayerInterface,
        const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
        const ObjectLayerPairFilter& inObjectLayerPairFilter);

    void SetPhysicsSettings(const PhysicsSettings& inSettings);
    const PhysicsSettings& GetPhysicsSettings() const { return mPhysicsSettings; }

    /// Gravity applies from the next step on; changing it wakes no body.
    void SetGravity(Vec3 inGravity) { mGravity = inGravity; }
    Vec3 GetGravity() const { return mGravity; }

    /// Listeners are not owned; null removes one.
    void SetContactListener(ContactListener* inListener) { mContactListener = inListener; }
    ContactListener* GetContactListener() const { return mContactListener; }
    void SetBodyActivationListener(BodyActivationListener* inListener) { mActivationListener = inListener; }
    void AddStepListener(PhysicsStepListener* inListener);

    /// The system keeps a reference to each constraint added to it.
    void AddConstraint(Constraint* inConstraint);
    void RemoveConstraint(Constraint* inConstraint);
    Constraints GetConstraints() const;

    /// Rebuilds the broad phase's trees for faster queries after many bodies came or went.
    void OptimizeBroadPhase();

    BodyInterface& GetBodyInterface() { return mBodyInterfaceLocking; }
    BodyInterface& GetBodyInterfaceNoLock() { return mBodyInterfaceNoLock; }
    const BodyLockInterfaceLocking& GetBodyLockInterface() const { return mBodyLockInterfaceLocking; }
    const BodyLockInterfaceNoLock& GetBodyLockInterfaceNoLock() const { return mBodyLockInterfaceNoLock; }
    /// Ray queries against the bodies in the simulation; they lock what they read.
    const NarrowPhaseQuery& GetNarrowPhaseQuery() const { return mNarrowPhaseQuery; }

    /// Bodies in the table, added or not.
    uint GetNumBodies() const { return mBodyManager.GetNumBodies(); }
    /// Bodies in the simulation that are awake.
    uint GetNumActiveBodies() const;
    /// Ids of the bodies in the table, in id order.
    void GetBodies(BodyIDVector& outBodyIDs) const;

    /// Advances the world by inDeltaTime in inCollisionSteps equal steps. The work runs as
    /// jobs of inJobSystem on one barrier, the calling thread helping; when the job system
    /// has no free barrier the update runs on the calling thread alone. The same inputs give
    /// the same results whatever the threads. Returns the limits that were hit.
    /// An exception (an allocation that failed, in any job) leaves Update once every job of
    /// the update has ended. When it came from inside Bullet, whose state may then be half
    /// changed, the system lets go of its Bullet world without tearing it down: the bodies can
    /// still be removed and destroyed, and every later Update throws std::runtime_error.
    EPhysicsUpdateError Update(
        float inDeltaTime, int inCollisionSteps, TempAllocator* inTempAllocator, JobSystem* inJobSystem);

    /// Time the updates spent in each phase since the last reset; read between updates.
    const PhysicsPhaseTimes& GetPhaseTimes() const { return mPhaseTimes; }
    void ResetPhaseTimes() { mPhaseTimes = PhysicsPhaseTimes(); }

private:
    friend class BodyInterface;
    friend class PhysicsScene;

    /// Runs inWork, which changes the Bullet world; when it throws after a failure inside
    /// Bullet, the world is abandoned before the exception goes on.
    template <class Work>
    auto RunOnBullet(const Work& inWork);
    /// Leaves the Bullet world to itself, for good (see Update).
    void AbandonWorld();

    /// Awake state changes since the last report go to the activation listener.
    void ReportActivationChange(Body& ioBody);
    void ReportActivationChanges();
    /// One collision step, its phases run by ioRunner.
    EPhysicsUpdateError Step(float inDeltaTime, PhaseRunner& ioRunner);
    /// Narrow phase of the step's pairs into mNarrowPhaseContexts.
    void RunNarrowPhase(PhaseRunner& ioRunner);

    PhysicsSettings mPhysicsSettings;
    Vec3 mGravity = Vec3(0.0f, -9.81f, 0.0f);
    uint mMaxBodyPairs = 0;
    uint mMaxContactConstraints = 0;
    const BroadPhaseLayerInterface* mBroadPhaseLayerInterface = nullptr;
    const ObjectVsBroadPhaseLayerFilter* mObjectVsBroadPhaseLayerFilter = nullptr;
    const ObjectLayerPairFilter* mObjectLayerPairFilter = nullptr;
    ContactListener* mContactListener = nullptr;
    BodyActivationListener* mActivationListener = nullptr;
    std::vector<PhysicsStepListener*> mStepListeners;

    BodyManager mBodyManager;
    mutable std::mutex mConstraintsMutex;
    Constraints mConstraints;
    BodyLockInterfaceLocking mBodyLockInterfaceLocking{mBodyManager};
    BodyLockInterfaceNoLock mBodyLockInterfaceNoLock{mBodyManager};
    BodyInterface mBodyInterfaceLocking;
    BodyInterface mBodyInterfaceNoLock;

    /// Serialises changes to the Bullet world's body lists and broad phase made through
    /// the body interfaces.
    mutable std::recursive_mutex mWorldMutex;
    /// Null once abandoned.
    std::unique_ptr<BulletWorld> mWorld;
    /// Set when the world was abandoned after a failure inside Bullet (see Update).
    bool mWorldAbandoned = false;
    NarrowPhaseQuery mNarrowPhaseQuery{mWorldMutex};
    /// What each narrow-phase job of a step collects.
    std::vector<NarrowPhaseContext> mNarrowPhaseContexts;
    PhysicsPhaseTimes mPhaseTimes;
};

} // namespace JPH
