/*
 * Tests jobs, dependencies, barriers and job functions on a job system without worker threads. A
 * job runs when a test calls Execute on it or when WaitForJobs runs it on the waiting thread,
 * which keeps most results deterministic. Barriers follow a fixed order: create, add jobs, wait,
 * destroy. Reference counts and the number of freed jobs show whether handles and barriers let go
 * of what they held.
 */
#include "engine/Core/JobSystemWithBarrier.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using JPH::JobHandle;
using JPH::JobSystem;

namespace {

// A job system whose queue nobody empties: the waiting thread must run every job itself.
// It records how jobs were queued and frees them with delete.
class RecordingJobSystem final : public JPH::JobSystemWithBarrier
{
public:
    explicit RecordingJobSystem(JPH::uint barriers) : JobSystemWithBarrier(barriers) {}

    int GetMaxConcurrency() const override { return 1; }

    JobHandle CreateJob(
        const char* name, JPH::ColorArg color, const JobFunction& function, JPH::uint32 numDependencies = 0) override
    {
        // The handle takes the first reference before the job is queued, so the job is owned from
        // then on and is freed when its last handle goes.
        JobHandle handle(new Job(name, color, this, function, numDependencies));
        // A job with dependencies is not queued here. Removing its last dependency queues it later
        // through QueueJob or QueueJobs.
        if (numDependencies == 0)
            QueueJob(handle.GetPtr());
        return handle;
    }

    // Guards queued and batchSizes while jobs are being queued.
    std::mutex mutex;
    // Raw pointers that hold no reference, so an entry can outlive its job. The tests count and
    // compare entries but do not follow them.
    std::vector<Job*> queued;
    std::vector<JPH::uint> batchSizes;
    std::atomic<int> freed = 0;

protected:
    void QueueJob(Job* job) override
    {
        std::lock_guard lock(mutex);
        queued.push_back(job);
    }
    // Receives the jobs that became ready in one call. Recording the count separately lets a test
    // tell one batch of two from two single jobs.
    void QueueJobs(Job** jobs, JPH::uint count) override
    {
        std::lock_guard lock(mutex);
        queued.insert(queued.end(), jobs, jobs + count);
        batchSizes.push_back(count);
    }
    // Called when the last reference goes. The delete matches the new in CreateJob.
    void FreeJob(Job* job) override
    {
        ++freed;
        delete job;
    }
};

} // namespace

// Four threads call Execute on the same job, and just one may claim it while the others return
// without running it. Repeating this 200 times gives the race many chances to show. The threads
// are joined before the job and the counter they capture by reference go out of scope.
TEST(CoreJobSystem, ExactlyOneOfManyRacingThreadsRunsAJob)
{
    RecordingJobSystem system(1);
    for (int round = 0; round < 200; ++round)
    {
        std::atomic<int> runs = 0;
        JobHandle job = system.CreateJob("race", JPH::Color(), [&] { ++runs; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] { job->Execute(); });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(runs.load(), 1);
        EXPECT_TRUE(job.IsDone());
    }
}

TEST(CoreJobSystem, JobWithDependenciesRunsOnlyOnceTheyAreRemoved)
{
    RecordingJobSystem system(1);
    int runs = 0;
    JobHandle job = system.CreateJob(
        "dependent", JPH::Color(), [&] { ++runs; }, 2);
    EXPECT_TRUE(system.queued.empty());
    // Two dependencies are still open, so Execute has to return without running the function and
    // without marking the job as done.
    job->Execute();
    EXPECT_EQ(runs, 0) << "not ready";
    // The count goes from 2 to 1, back to 2 and to 1 again. Adding a dependency is allowed because
    // the count has not reached zero yet.
    job.RemoveDependency();
    job.AddDependency();
    job.RemoveDependency();
    EXPECT_TRUE(system.queued.empty());
    // From 1 to 0: this removal, and none before it, queues the job.
    job.RemoveDependency();
    ASSERT_EQ(system.queued.size(), 1u);
    EXPECT_TRUE(job->CanBeExecuted());
    job->Execute();
    // A second Execute on a finished job does nothing, so runs stays at 1.
    job->Execute();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(job->CanBeExecuted());
}

TEST(CoreJobSystem, RemovingDependenciesOfSeveralJobsQueuesTheReadyOnesAsOneBatch)
{
    RecordingJobSystem system(1);
    std::vector<JobHandle> jobs = {
        system.CreateJob(
            "a", JPH::Color(), [] {}, 1),
        system.CreateJob(
            "b", JPH::Color(), [] {}, 2),
        system.CreateJob(
            "c", JPH::Color(), [] {}, 1),
    };
    // The counts go from 1, 2, 1 to 0, 1, 0: a and c become ready and b still waits. The two ready
    // jobs arrive in one QueueJobs call, in their original order.
    JobHandle::RemoveDependencies(jobs.data(), 3);
    EXPECT_EQ(system.batchSizes, std::vector<JPH::uint>{2});
    EXPECT_EQ(system.queued, (std::vector<JobSystem::Job*>{jobs[0].GetPtr(), jobs[2].GetPtr()}));
}

TEST(CoreJobSystem, LastReleaseHandsTheJobBackToItsSystem)
{
    RecordingJobSystem system(1);
    {
        // The open dependency keeps this job from being queued or run, so the test shows that a
        // job is freed even if it never ran.
        JobHandle job = system.CreateJob(
            "job", JPH::Color(), [] {}, 1);
        JobHandle copy = job;
        EXPECT_EQ(job->GetRefCount(), 2u);
    }
    EXPECT_EQ(system.freed.load(), 1);
}

TEST(CoreJobSystem, WaitingThreadRunsAChainOfDependentJobsItself)
{
    RecordingJobSystem system(1);
    std::vector<int> order;
    // The jobs are created last to first because each function captures the handle of the job it
    // releases.
    JobHandle third = system.CreateJob(
        "third", JPH::Color(), [&] { order.push_back(3); }, 1);
    JobHandle second = system.CreateJob(
        "second", JPH::Color(),
        [&] {
            order.push_back(2);
            third.RemoveDependency();
        },
        1);
    JobHandle first = system.CreateJob("first", JPH::Color(), [&] {
        order.push_back(1);
        second.RemoveDependency();
    });
    JobSystem::Barrier* barrier = system.CreateBarrier();
    // Listed against the running order, so the barrier meets two jobs that are not ready before
    // the one that is. It has to return to them as each finished job releases the next.
    const JobHandle all[] = {third, second, first};
    barrier->AddJobs(all, 3);
    system.WaitForJobs(barrier);
    system.DestroyBarrier(barrier);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // The two references are the named handle and its copy in the array. A third would mean that
    // the barrier still held one.
    for (const JobHandle& job : all)
        EXPECT_EQ(job->GetRefCount(), 2u) << "the barrier gave its references back";
}

TEST(CoreJobSystem, WaiterWakesForJobsFinishedOnOtherThreads)
{
    RecordingJobSystem system(1);
    std::atomic<bool> release = false;
    JobHandle slow = system.CreateJob("slow", JPH::Color(), [&] {
        while (!release)
            std::this_thread::yield();
    });
    std::thread runner([&] { slow->Execute(); });
    // Waits until the runner has claimed the job. Otherwise the waiting thread could run it itself
    // and spin forever, since release is set only after that thread blocks.
    while (slow->CanBeExecuted())
        std::this_thread::yield();

    JobSystem::Barrier* barrier = system.CreateBarrier();
    barrier->AddJob(slow);
    // The job finishes only once the waiter sleeps on the barrier.
    const pid_t waiter = ThreadState::CurrentThreadId();
    std::thread releaser([&] {
        ThreadState::WaitUntilBlocked(waiter);
        release = true;
    });
    system.WaitForJobs(barrier);
    EXPECT_TRUE(slow.IsDone());
    system.DestroyBarrier(barrier);
    runner.join();
    releaser.join();
}

TEST(CoreJobSystem, FinishedJobCannotJoinABarrier)
{
    RecordingJobSystem system(1);
    JobHandle job = system.CreateJob("done", JPH::Color(), [] {});
    job->Execute();
    JobSystem::Barrier* barrier = system.CreateBarrier();
    // A finished job will not notify a barrier any more, so it refuses to join. AddJob must then
    // keep no reference, and the wait has nothing to wait for.
    EXPECT_FALSE(job->SetBarrier(barrier));
    barrier->AddJob(job);
    system.WaitForJobs(barrier);
    system.DestroyBarrier(barrier);
    EXPECT_EQ(job->GetRefCount(), 1u);
}

TEST(CoreJobSystem, BarriersRunOutAndComeBack)
{
    RecordingJobSystem system(2);
    JobSystem::Barrier* first = system.CreateBarrier();
    JobSystem::Barrier* second = system.CreateBarrier();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(system.CreateBarrier(), nullptr);
    system.DestroyBarrier(first);
    // Both barriers were taken, so the one just given back is the only one that can be handed out.
    EXPECT_EQ(system.CreateBarrier(), first);

    RecordingJobSystem withoutBarriers(0);
    EXPECT_EQ(withoutBarriers.CreateBarrier(), nullptr);
}

// The system has a single barrier, so each later round gets one only if DestroyBarrier returned it
// in a usable state. A plain int is enough for runs because the waiting thread executes all 100
// jobs itself.
TEST(CoreJobSystem, BarrierIsReusableAfterAWait)
{
    RecordingJobSystem system(1);
    for (int round = 0; round < 3; ++round)
    {
        int runs = 0;
        JobSystem::Barrier* barrier = system.CreateBarrier();
        ASSERT_NE(barrier, nullptr);
        std::vector<JobHandle> jobs;
        for (int i = 0; i < 100; ++i)
            jobs.push_back(system.CreateJob("job", JPH::Color(), [&] { ++runs; }));
        barrier->AddJobs(jobs.data(), static_cast<JPH::uint>(jobs.size()));
        system.WaitForJobs(barrier);
        system.DestroyBarrier(barrier);
        EXPECT_EQ(runs, 100);
    }
}

TEST(CoreJobFunction, SmallAndLargeCallablesRunAndAreCopiedAndDestroyedOnce)
{
    auto token = std::make_shared<int>(0);
    {
        JPH::JobFunction small = [token] { ++*token; };
        // Sixteen doubles add 128 bytes to the callable, so small and large cover very different
        // capture sizes.
        std::array<double, 16> padding{};
        JPH::JobFunction large = [token, padding] { *token += 1 + static_cast<int>(padding[0]); };
        JPH::JobFunction smallCopy(small);
        JPH::JobFunction largeCopy(large);
        // One owner is the local token, and the four function objects hold one each.
        EXPECT_EQ(token.use_count(), 5);
        small();
        smallCopy();
        large();
        largeCopy();
        // Each of the four calls adds 1, since padding[0] is zero. Copies share the token but run
        // independently.
        EXPECT_EQ(*token, 4);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(CoreJobFunction, EmptyFunctionRaisesBadFunctionCall)
{
    JPH::JobFunction empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
}
