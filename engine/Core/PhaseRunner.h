#pragma once

#include "engine/Core/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace JPH {

/// Runs the phases of one update as jobs of a job system on one barrier, the calling thread
/// helping while it waits. The barrier is taken when the first jobs are run; without a job
/// system, or when it has no free barrier, everything runs on the calling thread.
class PhaseRunner
{
public:
    explicit PhaseRunner(JobSystem* inJobSystem) : mJobSystem(inJobSystem) {}
    PhaseRunner(const PhaseRunner&) = delete;
    PhaseRunner& operator=(const PhaseRunner&) = delete;
    ~PhaseRunner();

    /// Threads that may work on the update at once (1 when it runs on the calling thread).
    int GetMaxConcurrency();

    /// The job system and barrier of the update, for phases that make jobs of their own; the
    /// barrier is null when the update runs on the calling thread alone.
    JobSystem* GetJobSystem() const { return mJobSystem; }
    JobSystem::Barrier* GetBarrier() { return HasBarrier() ? mBarrier : nullptr; }

    /// inFunction(i) for i in [0, inCount), each as a job of its own; returns when all are done.
    /// A single part runs on the calling thread: as a job it would only wake a worker, which
    /// may take it and leave the caller asleep until it is done.
    template <class Function>
    void RunParallel(const char* inName, int inCount, const Function& inFunction)
    {
        if (inCount == 1 || !HasBarrier())
        {
            for (int i = 0; i < inCount; ++i)
                inFunction(i);
            return;
        }
        RunJobs(inName, inCount, inFunction);
    }

    /// inFunction(begin, end) over consecutive ranges that together cover [0, inCount) once, on
    /// one job per thread; fewer jobs when there are fewer than inMinPerJob items per job.
    template <class Function>
    void ForEachRange(const char* inName, size_t inCount, size_t inMinPerJob, const Function& inFunction)
    {
        if (inCount == 0)
            return;
        const int numJobs = NumJobsFor(inCount, inMinPerJob);
        if (numJobs == 1)
        {
            inFunction(size_t(0), inCount);
            return;
        }
        ForEachRangeOnJobs(
            inName, inCount, numJobs, [&inFunction](int, size_t inBegin, size_t inEnd) { inFunction(inBegin, inEnd); });
    }

    /// inFunction(job, begin, end) over consecutive ranges that together cover [0, inCount) once,
    /// on inNumJobs jobs numbered from 0, each job taking ranges of about a quarter of its share
    /// until none are left; for work that keeps its results per job.
    template <class Function>
    void ForEachRangeOnJobs(const char* inName, size_t inCount, int inNumJobs, const Function& inFunction)
    {
        const size_t batch = std::max<size_t>(1, inCount / (size_t(inNumJobs) * 4));
        std::atomic<size_t> next{0};
        RunParallel(inName, inNumJobs, [&](int inJob) {
            for (;;)
            {
                const size_t begin = next.fetch_add(batch, std::memory_order_relaxed);
                if (begin >= inCount)
                    break;
                inFunction(inJob, begin, std::min(begin + batch, inCount));
            }
        });
    }

    /// Sorts [inBegin, inEnd) stably, as std::stable_sort does: runs of it are sorted on jobs,
    /// then merged pairwise, the merges of one round on jobs too.
    template <class Iterator>
    void StableSort(const char* inName, Iterator inBegin, Iterator inEnd, size_t inMinPerJob)
    {
        const size_t count = size_t(inEnd - inBegin);
        const size_t numRuns = size_t(NumJobsFor(count, inMinPerJob));
        const size_t runLength = (count + numRuns - 1) / std::max<size_t>(1, numRuns);
        const auto runStart = [&](size_t inRun) { return inBegin + std::min(count, inRun * runLength); };
        RunParallel(inName, int(numRuns),
            [&](int inRun) { std::stable_sort(runStart(size_t(inRun)), runStart(size_t(inRun) + 1)); });
        for (size_t width = 1; width < numRuns; width *= 2)
        {
            const size_t numMerges = (numRuns + 2 * width - 1) / (2 * width);
            RunParallel(inName, int(numMerges), [&](int inMerge) {
                const size_t first = size_t(inMerge) * 2 * width;
                std::inplace_merge(runStart(first), runStart(std::min(numRuns, first + width)),
                    runStart(std::min(numRuns, first + 2 * width)));
            });
        }
    }

    /// Jobs for inCount items, at least inMinPerJob per job and at most one per thread.
    int NumJobsFor(size_t inCount, size_t inMinPerJob);

private:
    /// What the jobs of one RunJobs call share; a job's function holds a pointer to it.
    template <class Function>
    struct SharedWork
    {
        const Function& mFunction;
        std::atomic<int> mFinished{0};
        // The first exception that a job threw, taken by the one job that sets mFailed.
        std::atomic<bool> mFailed{false};
        std::exception_ptr mFailure{};

        void Run(int inPart)
        {
            try
            {
                mFunction(inPart);
            }
            catch (...)
            {
                if (!mFailed.exchange(true, std::memory_order_relaxed))
                    mFailure = std::current_exception();
            }
            mFinished.fetch_add(1, std::memory_order_release);
        }
    };

    bool HasBarrier();

    // The jobs are all created before any is queued, each held back by one dependency, so
    // a throw while creating them leaves no job running on this frame's work. Once queued,
    // every job is waited for; an exception that a job threw is rethrown here afterwards.
    template <class Function>
    void RunJobs(const char* inName, int inCount, const Function& inFunction)
    {
        SharedWork<Function> work{inFunction};
        SharedWork<Function>* shared = &work;
        mHandles.clear();
        try
        {
            mHandles.reserve(size_t(inCount));
            for (int i = 0; i < inCount; ++i)
                mHandles.push_back(mJobSystem->CreateJob(
                    inName, Color(), [shared, i] { shared->Run(i); }, 1));
            mBarrier->AddJobs(mHandles.data(), uint(mHandles.size()));
        }
        catch (...)
        {
            // None of the jobs was queued: they go without running.
            mHandles.clear();
            throw;
        }
        for (const JobHandle& handle : mHandles)
            handle.RemoveDependency();
        mJobSystem->WaitForJobs(mBarrier);
        mHandles.clear();
        // Each job publishes its work when it ends; the acquire makes it visible to this
        // thread whatever ordering the job system gives.
        while (work.mFinished.load(std::memory_order_acquire) != inCount)
            std::this_thread::yield();
        if (work.mFailure)
            std::rethrow_exception(work.mFailure);
    }

    JobSystem* mJobSystem;
    JobSystem::Barrier* mBarrier = nullptr;
    bool mTriedBarrier = false;
    std::vector<JobHandle> mHandles;
};

} // namespace JPH
