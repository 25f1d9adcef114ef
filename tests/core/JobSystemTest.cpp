/*
 * Checks the task system as Jolt's job system: when jobs are queued, who runs them, how barriers
 * wait and whether job memory comes back. The tests work on the instance that TaskSystem::Get
 * returns, and several change its worker count. They read a job's reference count to see who still
 * holds it: the handle, the queue entry or a barrier. Where that count has to hold still, a
 * BlockedWorker keeps the worker from reaching the queue.
 */
#include "TaskTestHelpers.h"
#include "core/TaskSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using JPH::JobHandle;
using Quilex::TaskSystem;
using QueuedTask = Quilex::TaskSystem::QueuedTask;

TEST(TaskSystemJobs, JobWithoutDependenciesIsQueuedAtOnceAndRunsOnAWorker)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    std::string runner;
    JobHandle job;
    {
        BlockedWorker busy;
        job = taskSystem.CreateJob("job", JPH::Color(), [&] { runner = CurrentThreadName(); });
        EXPECT_EQ(job->GetRefCount(), 2u) << "the handle and the queue entry";
    }
    // Done alone is not enough: a count of 1 shows that the queue's reference has been given back
    // as well.
    ASSERT_TRUE(WaitUntil([&] { return job.IsDone() && job->GetRefCount() == 1; }));
    EXPECT_EQ(runner, "QNative_0");
}

TEST(TaskSystemJobs, DependenciesHoldTheJobBackUntilTheLastIsRemoved)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    std::atomic<int> ran = 0;
    BlockedWorker busy;
    // The last argument is the number of dependencies, so the job becomes runnable at the second
    // RemoveDependency.
    JobHandle job = taskSystem.CreateJob(
        "job", JPH::Color(), [&] { ++ran; }, 2);
    EXPECT_EQ(job->GetRefCount(), 1u);
    EXPECT_FALSE(job->CanBeExecuted());
    job.RemoveDependency();
    EXPECT_EQ(job->GetRefCount(), 1u) << "one dependency left: not queued";
    job.RemoveDependency();
    EXPECT_EQ(job->GetRefCount(), 2u) << "queued";
    EXPECT_TRUE(job->CanBeExecuted());
    busy.Release();
    ASSERT_TRUE(WaitUntil([&] { return job.IsDone(); }));
    EXPECT_EQ(ran.load(), 1);
}

TEST(TaskSystemJobs, JobRunByTheWaitingThreadIsSkippedByTheWorkerThatDequeuesIt)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    std::atomic<int> ran = 0;
    // The job's function holds a copy of token, so the use count falls back to 1 only when the job
    // itself is destroyed.
    auto token = std::make_shared<int>();
    JPH::JobSystem::Job* address;
    {
        BlockedWorker busy;
        JPH::JobSystem::Barrier* barrier = taskSystem.CreateBarrier();
        JobHandle job = taskSystem.CreateJob("job", JPH::Color(), [&ran, token] { ++ran; });
        address = job.GetPtr();
        barrier->AddJob(job);
        // The handle, the queue entry and the barrier hold one reference each.
        EXPECT_EQ(job->GetRefCount(), 3u);
        // The only worker is blocked, so this thread has to run the job itself; the queue entry
        // stays behind.
        taskSystem.WaitForJobs(barrier);
        taskSystem.DestroyBarrier(barrier);
        EXPECT_TRUE(job.IsDone());
        EXPECT_EQ(ran.load(), 1);
        EXPECT_EQ(job->GetRefCount(), 2u) << "the barrier gave its reference back";
    }
    // Leaving the scope destroys job before busy, so the queue entry holds the last reference when
    // the worker gets to it. The worker must free the job without running it again.
    ASSERT_TRUE(WaitUntil([&] { return token.use_count() == 1; })) << "the worker gave back the last reference";
    EXPECT_EQ(ran.load(), 1);
    // The unremoved dependency keeps this job out of the queue; only its address matters.
    JobHandle next = taskSystem.CreateJob(
        "next", JPH::Color(), [] {}, 1);
    EXPECT_EQ(next.GetPtr(), address) << "the freed chunk is reused";
}

TEST(TaskSystemJobs, JobAddedToABarrierAfterItFinishedIsNotWaitedFor)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    JobHandle job = taskSystem.CreateJob("job", JPH::Color(), [] {});
    ASSERT_TRUE(WaitUntil([&] { return job.IsDone(); }));
    JPH::JobSystem::Barrier* barrier = taskSystem.CreateBarrier();
    // The barrier first sees the job when it is already done, so the wait below has nothing to
    // wait for.
    barrier->AddJob(job);
    taskSystem.WaitForJobs(barrier);
    taskSystem.DestroyBarrier(barrier);
    EXPECT_EQ(job->GetRefCount(), 1u);
}

TEST(TaskSystemJobs, BatchesOfEverySizeRunOnTheWorkers)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.SetThreads(8);
    for (JPH::uint count : {0u, 1u, 3u, 4u, 5u, 16u})
    {
        std::atomic<JPH::uint> ran = 0;
        std::vector<JobHandle> jobs;
        for (JPH::uint i = 0; i < count; ++i)
            jobs.push_back(taskSystem.CreateJob(
                "batch", JPH::Color(), [&] { ++ran; }, 1));
        // Removing the last dependency of several jobs at once queues them as one batch.
        JobHandle::RemoveDependencies(jobs.data(), count);
        ASSERT_TRUE(WaitUntil([&] { return ran == count; })) << count;
        // The jobs refer to this round's ran, so the round ends only after the workers have let go
        // of them.
        for (const JobHandle& job : jobs)
            EXPECT_TRUE(WaitUntil([&] { return job->GetRefCount() == 1; }));
    }
}

TEST(TaskSystemJobs, WaitingThreadRunsJobsWhenNoWorkerCan)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    // With the workers gone, the thread in WaitForJobs is the only one left to run anything, which
    // is why plain ints suffice for runs.
    taskSystem.Shutdown();
    std::vector<int> runs(50, 0);
    JPH::JobSystem::Barrier* barrier = taskSystem.CreateBarrier();
    // Created before the other jobs because they capture it by reference. Its 49 dependencies
    // match the 49 jobs that each remove one.
    JobHandle last = taskSystem.CreateJob(
        "last", JPH::Color(), [&] { ++runs[49]; }, 49);
    std::vector<JobHandle> jobs;
    for (int i = 0; i < 49; ++i)
        jobs.push_back(taskSystem.CreateJob("first", JPH::Color(), [&, i] {
            ++runs[i];
            last.RemoveDependency();
        }));
    barrier->AddJobs(jobs.data(), static_cast<JPH::uint>(jobs.size()));
    // Added while it still has dependencies: the wait has to pick it up once the 49th removal
    // makes it runnable.
    barrier->AddJob(last);
    taskSystem.WaitForJobs(barrier);
    taskSystem.DestroyBarrier(barrier);
    EXPECT_EQ(runs, std::vector<int>(50, 1));
}

TEST(TaskSystemJobs, NinthBarrierIsRefusedUntilOneIsGivenBack)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    std::vector<JPH::JobSystem::Barrier*> barriers;
    for (int i = 0; i < 8; ++i)
    {
        barriers.push_back(taskSystem.CreateBarrier());
        ASSERT_NE(barriers.back(), nullptr);
    }
    EXPECT_EQ(taskSystem.CreateBarrier(), nullptr);
    taskSystem.DestroyBarrier(barriers[3]);
    // The only free barrier is the one just given back, so the same address must return.
    EXPECT_EQ(taskSystem.CreateBarrier(), barriers[3]);
    EXPECT_EQ(taskSystem.CreateBarrier(), nullptr);
}

TEST(TaskSystemJobs, MaxConcurrencyIsTheWantedWorkerCount)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    // Relies on a wanted count of 1 on entry; a different count set earlier would fail here.
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    // A request for 0 workers counts as 1.
    taskSystem.SetThreads(0);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    taskSystem.SetThreads(3);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 3);
    taskSystem.Shutdown();
    // Shutdown ends the workers but keeps the wanted count.
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 3);
}

// The only worker steps a long background run: every job it waits on is queued by itself
// and run by itself, so the queue fills with entries of jobs that have already run.
TEST(TaskSystemJobs, SingleWorkerWaitingOnThousandsOfJobsNeitherHangsNorRunsAJobTwice)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    constexpr int cRounds = 4;
    constexpr int cJobsPerRound = 3000;
    std::vector<std::atomic<int>> runs(cJobsPerRound);
    auto token = std::make_shared<int>();
    std::promise<bool> finished;
    std::future<bool> result = finished.get_future();

    // Runs on the single worker, which therefore waits on jobs that no other worker can take.
    QueueFunction([&, token] {
        bool eachRanOnce = true;
        for (int round = 0; round < cRounds; ++round)
        {
            JPH::JobSystem::Barrier* barrier = taskSystem.CreateBarrier();
            std::vector<JobHandle> jobs;
            for (int i = 0; i < cJobsPerRound; ++i)
                jobs.push_back(taskSystem.CreateJob("step", JPH::Color(), [&runs, i, token] { ++runs[i]; }));
            barrier->AddJobs(jobs.data(), static_cast<JPH::uint>(jobs.size()));
            // Drops the handles, leaving the jobs to the barrier and the queue entries.
            jobs.clear();
            taskSystem.WaitForJobs(barrier);
            taskSystem.DestroyBarrier(barrier);
            // The exchange checks a count and resets it for the next round. After a wrong count
            // the short circuit skips further resets, which no longer matters because the result
            // stays false.
            for (std::atomic<int>& count : runs)
                eachRanOnce = eachRanOnce && count.exchange(0) == 1;
        }
        finished.set_value(eachRanOnce);
    });

    // The time limit turns a hang into a failure with a message.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the run hung";
    EXPECT_TRUE(result.get());
    EXPECT_TRUE(WaitUntil([&] { return token.use_count() == 1; })) << "every job went back to the pool";
}

// Jobs made and freed on many threads at once: no chunk is handed to two jobs at a time,
// and chunks come back, so a pool that never holds more than 32 jobs keeps to its first block.
TEST(TaskSystemJobs, JobsMadeAndFreedOnManyThreadsNeverShareAChunk)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    constexpr int cThreads = 8;
    constexpr int cHeldPerThread = 4;
    std::mutex liveMutex;
    std::set<JPH::JobSystem::Job*> live;
    std::set<JPH::JobSystem::Job*> everUsed;
    std::atomic<bool> shared = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
        threads.emplace_back([&] {
            std::vector<JobHandle> held;
            for (int i = 0; i < 20000; ++i)
            {
                // The dependency is never removed, so the job is never queued and its handle holds
                // the only reference.
                JobHandle job = taskSystem.CreateJob(
                    "held", JPH::Color(), [] {}, 1);
                {
                    std::lock_guard lock(liveMutex);
                    // A failed insert means that the address still belongs to a live job.
                    shared = shared || !live.insert(job.GetPtr()).second;
                    everUsed.insert(job.GetPtr());
                }
                held.push_back(std::move(job));
                if (held.size() == cHeldPerThread)
                {
                    {
                        // Addresses leave the set before the jobs are freed. In the other order
                        // another thread could be given a freed chunk, find it still listed and
                        // report sharing that never happened.
                        std::lock_guard lock(liveMutex);
                        for (const JobHandle& handle : held)
                            live.erase(handle.GetPtr());
                    }
                    // Outside the lock, so that threads free chunks at the same time as others
                    // take them.
                    held.clear();
                }
            }
            std::lock_guard lock(liveMutex);
            // 20000 is a multiple of 4, so held is empty here; the loop matters only if those
            // numbers change.
            for (const JobHandle& handle : held)
                live.erase(handle.GetPtr());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(shared);
    EXPECT_LE(everUsed.size(), 32u);
}
