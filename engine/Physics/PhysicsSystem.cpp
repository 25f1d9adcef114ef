#include "engine/Physics/PhysicsSystem.h"

#include "engine/Body/Body.h"
#include "engine/Body/BodyActivationListener.h"
#include "engine/Bullet/BulletWorld.h"
#include "engine/Core/JobSystem.h"
#include "engine/Physics/PhysicsStepListener.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace JPH {

namespace {

// Runs the phases of an update as jobs on one barrier when there is one, the calling thread
// helping while it waits; without a barrier everything runs on the calling thread.
class PhaseRunner
{
public:
    PhaseRunner(JobSystem* inJobSystem, JobSystem::Barrier* inBarrier) : mJobSystem(inJobSystem), mBarrier(inBarrier) {}

    int GetMaxConcurrency() const { return mBarrier != nullptr ? std::max(1, mJobSystem->GetMaxConcurrency()) : 1; }

    // inFunction as one job; returns when it is done.
    template <class Function>
    void RunJob(const char* inName, const Function& inFunction)
    {
        if (mBarrier == nullptr)
            inFunction();
        else
            RunJobs(inName, 1, [&inFunction](int) { inFunction(); });
    }

    // inFunction(i) for i in [0, inCount), each as a job of its own; returns when all are done.
    // A single part runs on the calling thread: as a job it would only wake a worker, which
    // may take it and leave the caller asleep until it is done.
    template <class Function>
    void RunParallel(const char* inName, int inCount, const Function& inFunction)
    {
        if (mBarrier == nullptr || inCount == 1)
        {
            for (int i = 0; i < inCount; ++i)
                inFunction(i);
            return;
        }
        RunJobs(inName, inCount, inFunction);
    }

private:
    template <class Function>
    void RunJobs(const char* inName, int inCount, const Function& inFunction)
    {
        // Each job publishes its work when it ends; the acquire below makes it visible to
        // this thread whatever ordering the job system gives.
        std::atomic<int> finished{0};
        mHandles.clear();
        for (int i = 0; i < inCount; ++i)
            mHandles.push_back(mJobSystem->CreateJob(inName, Color(), [&inFunction, &finished, i] {
                inFunction(i);
                finished.fetch_add(1, std::memory_order_release);
            }));
        mBarrier->AddJobs(mHandles.data(), uint(mHandles.size()));
        mJobSystem->WaitForJobs(mBarrier);
        mHandles.clear();
        while (finished.load(std::memory_order_acquire) != inCount)
            std::this_thread::yield();
    }

    JobSystem* mJobSystem;
    JobSystem::Barrier* mBarrier;
    std::vector<JobHandle> mHandles;
};

// Fewest pairs worth a narrow-phase job of their own.
constexpr size_t cMinPairsPerJob = 64;

// Pairs one narrow-phase job takes at a time.
size_t PairsPerBatch(size_t inNumPairs, int inNumJobs)
{
    return std::max<size_t>(1, inNumPairs / (size_t(inNumJobs) * 4));
}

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
    mWorld.reset();
    mBodyManager.Init(inMaxBodies, inNumBodyMutexes);
    mWorld = std::make_unique<BulletWorld>(
        *this, inMaxBodyPairs, inMaxContactConstraints, inObjectVsBroadPhaseLayerFilter, inObjectLayerPairFilter);
}

void PhysicsSystem::SetPhysicsSettings(const PhysicsSettings& inSettings) { mPhysicsSettings = inSettings; }

void PhysicsSystem::AddStepListener(PhysicsStepListener* inListener)
{
    if (inListener != nullptr && std::find(mStepListeners.begin(), mStepListeners.end(), inListener) == mStepListeners.end())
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

void PhysicsSystem::OptimizeBroadPhase()
{
    std::lock_guard lock(mWorldMutex);
    mWorld->OptimizeBroadPhase();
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
    if (active == ioBody.mReportedActive)
        return;
    ioBody.mReportedActive = active;
    if (mActivationListener == nullptr)
        return;
    if (active)
        mActivationListener->OnBodyActivated(ioBody.GetID(), ioBody.GetUserData());
    else
        mActivationListener->OnBodyDeactivated(ioBody.GetID(), ioBody.GetUserData());
}

void PhysicsSystem::ReportActivationChanges()
{
    const btAlignedObjectArray<btRigidBody*>& bodies = mWorld->GetMovingBodies();
    for (int i = 0; i < bodies.size(); ++i)
        ReportActivationChange(*static_cast<Body*>(bodies[i]->getUserPointer()));
}

EPhysicsUpdateError PhysicsSystem::Update(float inDeltaTime, int inCollisionSteps,
    [[maybe_unused]] TempAllocator* inTempAllocator, JobSystem* inJobSystem)
{
    if (mWorld == nullptr || !(inDeltaTime > 0.0f) || inCollisionSteps < 1)
        return EPhysicsUpdateError::None;

    // Without a free barrier (too many updates at once) the update runs on this thread alone.
    JobSystem::Barrier* barrier = inJobSystem != nullptr ? inJobSystem->CreateBarrier() : nullptr;
    PhaseRunner runner(inJobSystem, barrier);
    const float stepTime = inDeltaTime / float(inCollisionSteps);
    EPhysicsUpdateError errors = EPhysicsUpdateError::None;
    for (int step = 0; step < inCollisionSteps; ++step)
        errors |= Step(stepTime, runner);
    if (barrier != nullptr)
        inJobSystem->DestroyBarrier(barrier);
    return errors;
}

template <class Runner>
EPhysicsUpdateError PhysicsSystem::Step(float inDeltaTime, Runner& ioRunner)
{
    EPhysicsUpdateError errors = EPhysicsUpdateError::None;
    // The step listeners run from one job, with the broad phase after them, before any
    // collision work; the solver, serial too, runs on the calling thread at the end.
    ioRunner.RunJob("StepListenersAndBroadPhase", [&] {
        for (PhysicsStepListener* listener : mStepListeners)
            listener->OnStep(inDeltaTime, *this);
        mWorld->BeginStep(inDeltaTime, mGravity);
        if (!mWorld->FindPairs(mMaxBodyPairs))
            errors |= EPhysicsUpdateError::BodyPairCacheFull;
    });

    // About two narrow-phase jobs per thread, fewer when there are few pairs: a job that wakes
    // a thread for a handful of pairs costs more than it saves.
    const size_t numPairs = mWorld->GetNumPairs();
    const int numJobs =
        int(std::clamp<size_t>(numPairs / cMinPairsPerJob, 1, size_t(2 * ioRunner.GetMaxConcurrency())));
    mNarrowPhaseContexts.resize(size_t(numJobs));
    for (NarrowPhaseContext& context : mNarrowPhaseContexts)
        context.Clear();
    const size_t batch = PairsPerBatch(numPairs, numJobs);
    std::atomic<size_t> nextPair{0};
    ioRunner.RunParallel("NarrowPhase", numJobs, [&](int inJob) {
        for (;;)
        {
            const size_t begin = nextPair.fetch_add(batch, std::memory_order_relaxed);
            if (begin >= numPairs)
                break;
            mWorld->ProcessPairs(begin, std::min(begin + batch, numPairs), mNarrowPhaseContexts[size_t(inJob)]);
        }
    });

    if (!mWorld->FinishCollision(mNarrowPhaseContexts, mMaxContactConstraints))
        errors |= EPhysicsUpdateError::ContactConstraintsFull;
    mWorld->Solve(inDeltaTime, mPhysicsSettings);
    ReportActivationChanges();
    return errors;
}

} // namespace JPH
