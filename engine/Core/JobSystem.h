#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/JobFunction.h"
#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"
#include "engine/Math/MathTypes.h"

#include <atomic>
#include <cstdint>

namespace JPH {

/// Interface through which the physics update splits its work into jobs. A job runs once
/// its dependency count reaches zero; barriers collect jobs so that a thread can wait
/// until all of them are done, helping to run them meanwhile.
class JobSystem
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// The callable that a job runs.
    using JobFunction = JPH::JobFunction;

    class Job;
    class Barrier;

    /// Counted reference to a job: keeps the job alive; how jobs are chained and waited for.
    class JobHandle : public Ref<Job>
    {
    public:
        /// A handle that refers to no job.
        JobHandle() = default;
        /// Takes a reference to inJob.
        explicit JobHandle(Job* inJob) : Ref<Job>(inJob) {}

        /// True when the handle refers to a job.
        bool IsValid() const { return GetPtr() != nullptr; }
        /// True once the job has run; false for an empty handle.
        bool IsDone() const { return GetPtr() != nullptr && GetPtr()->IsDone(); }
        /// Makes the job wait for inCount more events; only on a valid handle, before the
        /// job has become ready.
        void AddDependency(int inCount = 1) const { GetPtr()->AddDependency(inCount); }
        /// Counts the job's dependencies down and queues it when none remain; only on a
        /// valid handle.
        void RemoveDependency(int inCount = 1) const { GetPtr()->RemoveDependency(inCount); }

        /// Removes inCount dependencies from each job; those that become ready are queued as one batch.
        static void RemoveDependencies(JobHandle* inHandles, uint inNumHandles, int inCount = 1);
    };

    /// A unit of work: a named function with a dependency count and a reference count.
    /// CreateJob makes it; its job system frees it when the last reference goes.
    class Job
    {
    public:
        JPH_OVERRIDE_NEW_DELETE

        /// Waits for inNumDependencies events before it can run; inJobName and inColor are
        /// for profilers. Made by a job system's CreateJob.
        Job(const char* inJobName, ColorArg inColor, JobSystem* inJobSystem, const JobFunction& inJobFunction,
            uint32 inNumDependencies);
        /// Not copyable: threads share a job through references.
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        /// The job system that made the job, queues it and frees it.
        JobSystem* GetJobSystem() const { return mJobSystem; }

        /// Adds a reference; any thread may call it.
        void AddRef() { mReferenceCount.fetch_add(1, std::memory_order_relaxed); }
        /// The last reference hands the job back to its job system.
        void Release();
        /// Number of references held, a snapshot (for checks).
        uint32 GetRefCount() const { return mReferenceCount.load(std::memory_order_relaxed); }

        /// Adds inCount events that the job must wait for; only before it has become ready.
        void AddDependency(int inCount = 1);
        /// Queues the job with its job system when the count reaches zero.
        void RemoveDependency(int inCount = 1);

        /// Ties the job to a barrier; false when the job is already done.
        bool SetBarrier(Barrier* inBarrier);

        /// Runs the job function when the job is ready and no thread has started it; exactly
        /// one of the threads that try runs it. Then marks the job done and tells its barrier.
        void Execute();

        /// True when every dependency is met and no thread has started the job yet.
        bool CanBeExecuted() const { return mNumDependencies.load(std::memory_order_acquire) == 0; }
        /// Once true, everything the job function wrote is visible to the caller.
        bool IsDone() const { return mNumDependencies.load(std::memory_order_acquire) == cDoneState; }

    private:
        friend class JobHandle;

        /// True when this removal made the job ready; the caller then queues it.
        bool RemoveDependencyWithoutQueueing(int inCount);

        static constexpr uint32 cExecutingState = 0xe0e0e0e0;
        static constexpr uint32 cDoneState = 0xd0d0d0d0;
        /// Barrier value of a job that has finished; no barrier can be added afterwards.
        static constexpr intptr_t cBarrierDoneState = ~intptr_t(0);

        JobSystem* mJobSystem;
        std::atomic<intptr_t> mBarrier{0};
        JobFunction mJobFunction;
        std::atomic<uint32> mReferenceCount{0};
        std::atomic<uint32> mNumDependencies;
    };

    /// Collects jobs so that one thread can wait until all of them are done. Made and
    /// destroyed by its job system; one thread waits on a barrier at a time.
    class Barrier
    {
    public:
        /// Made by the job system's CreateBarrier.
        Barrier() = default;
        /// Not copyable: jobs point at their barrier.
        Barrier(const Barrier&) = delete;
        Barrier& operator=(const Barrier&) = delete;

        /// Adds a job to wait for; the barrier holds a reference to it until it is done.
        /// Any thread may add jobs, also while another waits.
        virtual void AddJob(const JobHandle& inJob) = 0;
        /// Adds inNumHandles jobs at once, as AddJob does.
        virtual void AddJobs(const JobHandle* inHandles, uint inNumHandles) = 0;

    protected:
        friend class Job;

        /// Only the job system destroys barriers.
        virtual ~Barrier() = default;
        /// Called by a job on the thread that ran it, right after it was marked done.
        virtual void OnJobFinished(Job* inJob) = 0;
    };

    /// Destroy it only once no job or barrier of it is in use.
    virtual ~JobSystem() = default;

    /// How many jobs may usefully run at the same time.
    virtual int GetMaxConcurrency() const = 0;

    /// A job that runs inJobFunction once inNumDependencies dependencies are removed; one
    /// without dependencies is queued at once. inName and inColor are for profilers.
    virtual JobHandle CreateJob(
        const char* inName, ColorArg inColor, const JobFunction& inJobFunction, uint32 inNumDependencies = 0) = 0;

    /// A free barrier for one wait, given back with DestroyBarrier; null when none is free.
    virtual Barrier* CreateBarrier() = 0;
    /// Gives a barrier from CreateBarrier back; wait for its jobs first.
    virtual void DestroyBarrier(Barrier* inBarrier) = 0;
    /// Returns once every job added to the barrier is done; the calling thread runs
    /// ready jobs meanwhile.
    virtual void WaitForJobs(Barrier* inBarrier) = 0;

protected:
    /// Hands a ready job to the threads that run jobs.
    virtual void QueueJob(Job* inJob) = 0;
    /// Hands several ready jobs over at once, so that the threads are woken once.
    virtual void QueueJobs(Job** inJobs, uint inNumJobs) = 0;
    /// Frees a job whose last reference has gone.
    virtual void FreeJob(Job* inJob) = 0;
};

/// Short name for job handles.
using JobHandle = JobSystem::JobHandle;

} // namespace JPH
