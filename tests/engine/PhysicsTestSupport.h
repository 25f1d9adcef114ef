/*
 * Builds a complete physics system in one declaration and lets a test fill and step it.
 * Constructing a World starts the worker threads and then initialises the system with the layer
 * objects stored beside it; Step hands the job system and the temp allocator to each update. Jobs
 * that are ready go into one queue guarded by a mutex, from which the workers take them in order.
 * All collision filtering rests on the single rule in LayerPairs.
 */
#pragma once

// Shared pieces of the physics tests: a job system on a few threads, a small set of
// layers, and a physics system built with them.

#include "engine/Body/Body.h"
#include "engine/Body/BodyCreationSettings.h"
#include "engine/Body/BodyLock.h"
#include "engine/Collision/BroadPhaseLayerInterface.h"
#include "engine/Collision/ObjectLayerPairFilter.h"
#include "engine/Collision/ObjectVsBroadPhaseLayerFilter.h"
#include "engine/Core/JobSystemWithBarrier.h"
#include "engine/Core/TempAllocatorMalloc.h"
#include "engine/Physics/BodyInterface.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/SphereShape.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace PhysicsTest {

// Runs queued jobs on its own threads; with no threads, the thread that waits on a barrier
// runs them all.
class ThreadJobSystem final : public JPH::JobSystemWithBarrier
{
public:
    explicit ThreadJobSystem(int inNumThreads, JPH::uint inMaxBarriers = 8) : JobSystemWithBarrier(inMaxBarriers)
    {
        // Started in the constructor body, when the mutex, condition and queue the workers use are
        // already constructed, although they are declared after mThreads.
        for (int i = 0; i < inNumThreads; ++i)
            mThreads.emplace_back([this] { RunJobs(); });
    }

    ~ThreadJobSystem() override
    {
        {
            // The flag is set under the mutex so that a worker cannot test it, miss the
            // notification and then sleep for good, which would hang the join.
            std::lock_guard lock(mMutex);
            mQuit = true;
        }
        mWake.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
        // Workers quit without emptying the queue, so the references it still holds are given back
        // here, with the jobs not run from it.
        for (Job* job : mQueue)
            job->Release();
    }

    // The extra one is the thread that waits on a barrier, since it runs jobs as well.
    int GetMaxConcurrency() const override { return int(mThreads.size()) + 1; }

    JobHandle CreateJob(const char* inName, JPH::ColorArg inColor, const JobFunction& inJobFunction,
        JPH::uint32 inNumDependencies = 0) override
    {
        Job* job = new Job(inName, inColor, this, inJobFunction, inNumDependencies);
        // The handle takes its reference before the job is queued. Otherwise a worker could run
        // and release the job first and leave the handle with a deleted one.
        JobHandle handle(job);
        // A job with dependencies is queued later, when the last of them is removed.
        if (inNumDependencies == 0)
            QueueJob(job);
        return handle;
    }

protected:
    void QueueJob(Job* inJob) override
    {
        // Nobody would empty the queue; the thread waiting on the barrier runs the job instead.
        if (mThreads.empty())
            return;
        // This reference belongs to the queue and passes to the worker that takes the job. It is
        // added before the job becomes visible to other threads.
        inJob->AddRef();
        {
            std::lock_guard lock(mMutex);
            mQueue.push_back(inJob);
        }
        mWake.notify_one();
    }

    void QueueJobs(Job** inJobs, JPH::uint inNumJobs) override
    {
        for (JPH::uint i = 0; i < inNumJobs; ++i)
            QueueJob(inJobs[i]);
    }

    // Matches the plain new in CreateJob.
    void FreeJob(Job* inJob) override { delete inJob; }

private:
    void RunJobs()
    {
        for (;;)
        {
            Job* job;
            {
                std::unique_lock lock(mMutex);
                // The condition is tested again after each wake-up, so a spurious one, or a job
                // already taken by another worker, does no harm.
                mWake.wait(lock, [this] { return mQuit || !mQueue.empty(); });
                if (mQuit)
                    return;
                job = mQueue.front();
                mQueue.pop_front();
            }
            // Runs outside the lock, so that workers run in parallel and a job can queue further
            // jobs without blocking on the mutex.
            job->Execute();
            job->Release();
        }
    }

    std::vector<std::thread> mThreads;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job*> mQueue;
    bool mQuit = false;
};

namespace Layers {
inline constexpr JPH::ObjectLayer Static = 0;
inline constexpr JPH::ObjectLayer Moving = 1;
// Meets static bodies only.
inline constexpr JPH::ObjectLayer StaticOnly = 2;
// Also the number of broad phase layers, so the layer values have to stay within 0 to Count - 1.
inline constexpr JPH::uint Count = 3;
} // namespace Layers

class BroadPhaseLayers final : public JPH::BroadPhaseLayerInterface
{
public:
    JPH::uint GetNumBroadPhaseLayers() const override { return Layers::Count; }
    JPH::BroadPhaseLayer GetBroadPhaseLayer(JPH::ObjectLayer inLayer) const override
    {
        // One broad phase layer per object layer, with the same number.
        return JPH::BroadPhaseLayer(JPH::BroadPhaseLayer::Type(inLayer));
    }
};

class LayerPairs final : public JPH::ObjectLayerPairFilter
{
public:
    // Symmetric in its arguments: Moving with StaticOnly gives false either way round, and Static
    // with StaticOnly gives true.
    bool ShouldCollide(JPH::ObjectLayer inA, JPH::ObjectLayer inB) const override
    {
        if (inA == Layers::Static)
            return inB != Layers::Static;
        if (inA == Layers::Moving)
            return inB == Layers::Static || inB == Layers::Moving;
        return inB == Layers::Static;
    }
};

class ObjectVsBroadPhase final : public JPH::ObjectVsBroadPhaseLayerFilter
{
public:
    bool ShouldCollide(JPH::ObjectLayer inLayer, JPH::BroadPhaseLayer inBroadPhaseLayer) const override
    {
        // The cast back is valid only because GetBroadPhaseLayer keeps the number unchanged.
        return LayerPairs().ShouldCollide(inLayer, JPH::ObjectLayer(inBroadPhaseLayer.GetValue()));
    }
};

inline constexpr float cStep = 1.0f / 60.0f;

// A physics system with the test layers, its job system and temp allocator.
struct World
{
    explicit World(int inNumThreads = 2, JPH::uint inMaxBodies = 1024, JPH::uint inMaxBodyPairs = 4096,
        JPH::uint inMaxContactConstraints = 4096)
        : mJobSystem(inNumThreads)
    {
        mSystem.Init(inMaxBodies, 0, inMaxBodyPairs, inMaxContactConstraints, mBroadPhaseLayers, mObjectVsBroadPhase,
            mLayerPairs);
    }

    JPH::BodyInterface& Bodies() { return mSystem.GetBodyInterface(); }

    JPH::BodyID Add(
        const JPH::BodyCreationSettings& inSettings, JPH::EActivation inActivation = JPH::EActivation::Activate)
    {
        return Bodies().CreateAndAddBody(inSettings, inActivation);
    }

    JPH::BodyID AddFloor(float inTopY = 0.0f)
    {
        // The box is 0.5 high to each side of its centre, so a centre at inTopY - 0.5 puts its top
        // at inTopY.
        return Add(
            JPH::BodyCreationSettings(new JPH::BoxShape(JPH::Vec3(50.0f, 0.5f, 50.0f)),
                JPH::RVec3(0.0, inTopY - 0.5, 0.0), JPH::Quat::sIdentity(), JPH::EMotionType::Static, Layers::Static),
            JPH::EActivation::DontActivate);
    }

    JPH::BodyID AddBox(JPH::RVec3 inPosition, float inHalfExtent = 0.5f, JPH::ObjectLayer inLayer = Layers::Moving)
    {
        return Add(JPH::BodyCreationSettings(new JPH::BoxShape(JPH::Vec3::sReplicate(inHalfExtent)), inPosition,
            JPH::Quat::sIdentity(), JPH::EMotionType::Dynamic, inLayer));
    }

    JPH::EPhysicsUpdateError Step(int inSteps = 1)
    {
        JPH::EPhysicsUpdateError errors = JPH::EPhysicsUpdateError::None;
        // Flags accumulate, so an error in one step is still reported after later steps without
        // one.
        for (int i = 0; i < inSteps; ++i)
            errors |= mSystem.Update(cStep, 1, &mTempAllocator, &mJobSystem);
        return errors;
    }

    // Members are destroyed in reverse order, so mSystem goes first, while the filters, job system
    // and allocator it was given still exist. Keep it last.
    BroadPhaseLayers mBroadPhaseLayers;
    ObjectVsBroadPhase mObjectVsBroadPhase;
    LayerPairs mLayerPairs;
    ThreadJobSystem mJobSystem;
    JPH::TempAllocatorMalloc mTempAllocator;
    JPH::PhysicsSystem mSystem;
};

} // namespace PhysicsTest
