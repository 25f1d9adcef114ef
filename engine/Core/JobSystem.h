#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/JobFunction.h"
#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"
#include "engine/Math/MathTypes.h"

#include <atomic>
#include <cstdint>

namespace JPH {

// Interface through which the physics update splits its work into jobs. A job runs once
// its dependency count reaches zero; barriers collect jobs so that a thread can wait
// until all of them are done, helping to run them meanwhile.
class JobSystem
{
public:
    JPH_OVERRIDE_NEW_DELETE

    using JobFunction = JPH::JobFunction;

    class Job;
    class Barrier;

    // Counted reference to a job.
    class JobHandle : public Ref<Job>
    {
    public:
        JobHandle() = default;
        explicit JobHandle(Job* inJob) : Ref<Job>(inJob) {}

        bool IsValid() const { return GetPtr() != nullptr; }
        bool IsDone() const { return GetPtr() != nullptr && GetPtr()->IsDone(); }
        void AddDependency(int inCount = 1) const { GetPtr()->AddDependency(inCount); }
        void RemoveDependency(int inCount = 1) const { GetPtr()->RemoveDependency(inCount); }

        // Removes one dependency from each job; those that become ready are queued as one batch.
        static void RemoveDependencies(JobHandle* inHandles, uint inNumHandles, int inCount = 1);
    };

    class Job
    {
    public:
        JPH_OVERRIDE_NEW_DELETE

        Job(const char* inJobName, ColorArg inColor, JobSystem* inJobSystem, const JobFunction& inJobFunction,
            uint32 inNumDependencies);
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        JobSystem* GetJobSystem() const { return mJobSystem; }

        void AddRef() { mReferenceCount.fetch_add(1, std::memory_order_relaxed); }
        // The last reference hands the job back to its job system.
        void Release();
        uint32 GetRefCount() const { return mReferenceCount.load(std::memory_order_relaxed); }

        void AddDependency(int inCount = 1);
        // Queues the job with its job system when the count reaches zero.
        void RemoveDependency(int inCount = 1);

        // Ties the job to a barrier; false when the job is already done.
        bool SetBarrier(Barrier* inBarrier);

        // Runs the job function when the job is ready and no thread has started it; exactly
        // one of the threads that try runs it. Then marks the job done and tells its barrier.
        void Execute();

        bool CanBeExecuted() const { return mNumDependencies.load(std::memory_order_acquire) == 0; }
        // Once true, everything the job function wrote is visible to the caller.
        bool IsDone() const { return mNumDependencies.load(std::memory_order_acquire) == cDoneState; }

    private:
        friend class JobHandle;

        // True when this removal made the job ready; the caller then queues it.
        bool RemoveDependencyWithoutQueueing(int inCount);

        static constexpr uint32 cExecutingState = 0xe0e0e0e0;
        static constexpr uint32 cDoneState = 0xd0d0d0d0;
        // Barrier value of a job that has finished; no barrier can be added afterwards.
        static constexpr intptr_t cBarrierDoneState = ~intptr_t(0);

        JobSystem* mJobSystem;
        std::atomic<intptr_t> mBarrier{0};
        JobFunction mJobFunction;
        std::atomic<uint32> mReferenceCount{0};
        std::atomic<uint32> mNumDependencies;
    };

    class Barrier
    {
    public:
        Barrier() = default;
        Barrier(const Barrier&) = delete;
        Barrier& operator=(const Barrier&) = delete;

        virtual void AddJob(const JobHandle& inJob) = 0;
        virtual void AddJobs(const JobHandle* inHandles, uint inNumHandles) = 0;

    protected:
        friend class Job;

        virtual ~Barrier() = default;
        // Called by a job on the thread that ran it, right after it was marked done.
        virtual void OnJobFinished(Job* inJob) = 0;
    };

    virtual ~JobSystem() = default;

    // How many jobs may usefully run at the same time.
    virtual int GetMaxConcurrency() const = 0;

    virtual JobHandle CreateJob(const char* inName, ColorArg inColor, const JobFunction& inJobFunction,
        uint32 inNumDependencies = 0) = 0;

    // Null when no barrier is free.
    virtual Barrier* CreateBarrier() = 0;
    virtual void DestroyBarrier(Barrier* inBarrier) = 0;
    virtual void WaitForJobs(Barrier* inBarrier) = 0;

protected:
    virtual void QueueJob(Job* inJob) = 0;
    virtual void QueueJobs(Job** inJobs, uint inNumJobs) = 0;
    virtual void FreeJob(Job* inJob) = 0;
};

using JobHandle = JobSystem::JobHandle;

} // namespace JPH
