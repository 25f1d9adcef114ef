#include "engine/Physics/PhysicsSystem.h"

#include "engine/Body/Body.h"
#include "engine/Body/BodyAccess.h"
#include "engine/Body/BodyActivationListener.h"
#include "engine/Bullet/BulletAllocator.h"
#include "engine/Core/JobSystem.h"
#include "engine/Core/PhaseRunner.h"
#include "engine/Physics/BulletWorld.h"
#include "engine/Physics/PhysicsStepListener.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

namespace JPH {

namespace {

// Fewest pairs worth a narrow-phase job of their own.
constexpr size_t cMinPairsPerJob = 64;

// Adds the time since the previous lap to one phase's sum at each lap.
class PhaseClock
{
public:
    void Lap(double& ioPhaseSeconds)
    {
        const auto now = std::chrono::steady_clock::now();
        ioPhaseSeconds += std::chrono::duration<double>(now - mLast).count();
        mLast = now;
    }

private:
    std::chrono::steady_clock::time_point mLast = std::chrono::steady_clock::now();
};

} // namespace

PhysicsSystem::PhysicsSystem()
{
    mBodyInterfaceLocking.Init(*this, mBodyLockInterfaceLocking);
    mBodyInterfaceNoLock.Init(*this, mBodyLockInterfaceNoLock);
}

PhysicsSystem::~PhysicsSystem()
{
    // The world lets go of the bodies first; the body table then frees them.
    mWorld.reset();
}

void PhysicsSystem::Init(uint inMaxBodies, uint inNumBodyMutexes, uint inMaxBodyPairs, uint inMaxContactConstraints,
    const BroadPhaseLayerInterface& inBroadPhaseLayerInterface,
    const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
    const ObjectLayerPairFilter& inObjectLayerPairFilter)
{
    mBroadPhaseLayerInterface = &inBroadPhaseLayerInterface;
    mObjectVsBroadPhaseLayerFilter = &inObjectVsBroadPhaseLayerFilter;
    mObjectLayerPairFilter = &inObjectLayerPairFilter;
    mMaxBodyPairs = inMaxBodyPairs;
    mMaxContactConstraints = inMaxContactConstraints;
    mNarrowPhaseQuery.SetWorld(nullptr);
    mWorld.reset();
    mWorldAbandoned = false;
    mBodyManager.Init(inMaxBodies, inNumBodyMutexes);
    mWorld = std::make_unique<BulletWorld>(*this, mBodyManager, inMaxBodyPairs, inMaxContactConstraints,
        inObjectVsBroadPhaseLayerFilter, inObjectLayerPairFilter);
    mNarrowPhaseQuery.SetWorld(mWorld.get());
}

void PhysicsSystem::SetPhysicsSettings(const PhysicsSettings& inSettings) { mPhysicsSettings = inSettings; }

void PhysicsSystem::AddStepListener(PhysicsStepListener* inListener)
{
    if (inListener != nullptr &&
        std::find(mStepListeners.begin(), mStepListeners.end(), inListener) == mStepListeners.end())
        mStepListeners.push_back(inListener);
}

void PhysicsSystem::AddConstraint(Constraint* inConstraint)
{
    if (inConstraint == nullptr)
        return;
    std::lock_guard lock(mConstraintsMutex);
    mConstraints.emplace_back(inConstraint);
    inConstraint->OnAddedToSystem();
}

void PhysicsSystem::RemoveConstraint(Constraint* inConstraint)
{
    std::lock_guard lock(mConstraintsMutex);
    const auto found = std::find(mConstraints.begin(), mConstraints.end(), inConstraint);
    if (found == mConstraints.end())
        return;
    (*found)->OnRemovedFromSystem();
    mConstraints.erase(found);
}

Constraints PhysicsSystem::GetConstraints() const
{
    std::lock_guard lock(mConstraintsMutex);
    return mConstraints;
}

template <class Work>
auto PhysicsSystem::RunOnBullet(const Work& inWork)
{
    const uint64_t bulletFailures = BulletAllocator::GetFailureCount();
    try
    {
        return inWork();
    }
    catch (...)
    {
        // A failure inside Bullet in another world at the same time is taken for one in this
        // world too: a world is given up once too often rather than stepped broken.
        if (BulletAllocator::GetFailureCount() != bulletFailures)
            AbandonWorld();
        throw;
    }
}

void PhysicsSystem::OptimizeBroadPhase()
{
    std::lock_guard lock(mWorldMutex);
    if (mWorld != nullptr)
        RunOnBullet([this] { mWorld->OptimizeBroadPhase(); });
}

void PhysicsSystem::AbandonWorld()
{
    std::lock_guard lock(mWorldMutex);
    // Bullet's teardown would walk lists that may be half changed: its world is left as it is.
    mNarrowPhaseQuery.SetWorld(nullptr);
    static_cast<void>(mWorld.release());
    mWorldAbandoned = true;
}

uint PhysicsSystem::GetNumActiveBodies() const
{
    uint count = 0;
    for (const std::atomic<Body*>& slot : mBodyManager.GetBodies())
    {
        const Body* body = slot.load(std::memory_order_acquire);
        if (body != nullptr && body->IsActive())
            ++count;
    }
    return count;
}

void PhysicsSystem::GetBodies(BodyIDVector& outBodyIDs) const
{
    outBodyIDs.clear();
    for (const std::atomic<Body*>& slot : mBodyManager.GetBodies())
        if (const Body* body = slot.load(std::memory_order_acquire))
            outBodyIDs.push_back(body->GetID());
    std::sort(outBodyIDs.begin(), outBodyIDs.end());
}

void PhysicsSystem::ReportActivationChange(Body& ioBody)
{
    const bool active = ioBody.IsActive();
    if (active == BodyAccess::WasReportedActive(ioBody))
        return;
    BodyAccess::SetReportedActive(ioBody, active);
    if (mActivationListener == nullptr)
        return;
    if (active)
        mActivationListener->OnBodyActivated(ioBody.GetID(), ioBody.GetUserData());
    else
        mActivationListener->OnBodyDeactivated(ioBody.GetID(), ioBody.GetUserData());
}

void PhysicsSystem::ReportActivationChanges()
{
    for (Body* body : mWorld->GetActivationChanges())
        ReportActivationChange(*body);
}

EPhysicsUpdateError PhysicsSystem::Update(
    float inDeltaTime, int inCollisionSteps, [[maybe_unused]] TempAllocator* inTempAllocator, JobSystem* inJobSystem)
{
    if (mWorldAbandoned)
        throw std::runtime_error(
            "the physics world takes no more updates: an allocation failed inside Bullet during an earlier one");
    if (mWorld == nullptr || !(inDeltaTime > 0.0f) || inCollisionSteps < 1)
        return EPhysicsUpdateError::None;

    return RunOnBullet([&] {
        PhaseRunner runner(inJobSystem);
        const float stepTime = inDeltaTime / float(inCollisionSteps);
        EPhysicsUpdateError errors = EPhysicsUpdateError::None;
        for (int step = 0; step < inCollisionSteps; ++step)
            errors |= Step(stepTime, runner);
        return errors;
    });
}

EPhysicsUpdateError PhysicsSystem::Step(float inDeltaTime, PhaseRunner& ioRunner)
{
    EPhysicsUpdateError errors = EPhysicsUpdateError::None;
    PhaseClock clock;
    ++mPhaseTimes.mNumSteps;
    // The step listeners run first, on the calling thread, before any collision work.
    for (PhysicsStepListener* listener : mStepListeners)
        listener->OnStep(inDeltaTime, *this);
    clock.Lap(mPhaseTimes.mBookkeeping);
    if (mWorld->IsResting())
        return errors;

    mWorld->BeginStep(inDeltaTime, mGravity, ioRunner);
    clock.Lap(mPhaseTimes.mSolver);
    if (!mWorld->FindPairs(mMaxBodyPairs, ioRunner))
        errors |= EPhysicsUpdateError::BodyPairCacheFull;
    clock.Lap(mPhaseTimes.mBroadPhase);

    RunNarrowPhase(ioRunner);
    if (!mWorld->FinishCollision(mNarrowPhaseContexts, mMaxContactConstraints, ioRunner))
        errors |= EPhysicsUpdateError::ContactConstraintsFull;
    clock.Lap(mPhaseTimes.mNarrowPhase);

    // The constraint solver on all threads. The islands it builds are timed apart.
    mWorld->Solve(inDeltaTime, mPhysicsSettings, ioRunner);
    clock.Lap(mPhaseTimes.mSolver);
    const double islandSeconds = mWorld->TakeIslandSeconds();
    mPhaseTimes.mSolver -= islandSeconds;
    mPhaseTimes.mIslandsAndSleeping += islandSeconds;
    // New positions, bounds and sleep timers in one pass (timed with the solver).
    mWorld->MoveBodies(inDeltaTime, mPhysicsSettings, ioRunner);
    clock.Lap(mPhaseTimes.mSolver);
    // Queries between updates, and the next step's pairs, find the bodies where they moved.
    mWorld->UpdateBroadPhase(ioRunner);
    clock.Lap(mPhaseTimes.mBroadPhase);
    ReportActivationChanges();
    clock.Lap(mPhaseTimes.mIslandsAndSleeping);
    return errors;
}

void PhysicsSystem::RunNarrowPhase(PhaseRunner& ioRunner)
{
    // One narrow-phase job per thread, fewer when there are few pairs: a job that wakes a
    // thread for a handful of pairs costs more than it saves.
    const size_t numPairs = mWorld->GetNumPairs();
    const int numJobs = ioRunner.NumJobsFor(numPairs, cMinPairsPerJob);
    mNarrowPhaseContexts.resize(size_t(numJobs));
    for (NarrowPhaseContext& context : mNarrowPhaseContexts)
        context.Clear();
    ioRunner.ForEachRangeOnJobs("NarrowPhase", numPairs, numJobs, [&](int inJob, size_t inBegin, size_t inEnd) {
        mWorld->ProcessPairs(inBegin, inEnd, mNarrowPhaseContexts[size_t(inJob)]);
    });
}

} // namespace JPH
