// The phase runner when work fails: a job that throws, a job that cannot be created.
#include "engine/Core/PhaseRunner.h"

#include "engine/Core/JobSystemWithBarrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

using JPH::JobHandle;

namespace {

// A job system of four threads' worth of jobs whose queue nobody empties, so that the waiting
// thread runs every job; creating the job numbered failingJob throws std::bad_alloc.
class FailingJobSystem final : public JPH::JobSystemWithBarrier
{
public:
    explicit FailingJobSystem(int failingJob) : JobSystemWithBarrier(1), failingJob(failingJob) {}

    int GetMaxConcurrency() const override { return 4; }

    JobHandle CreateJob(
        const char* name, JPH::ColorArg color, const JobFunction& function, JPH::uint32 numDependencies = 0) override
    {
        if (created++ == failingJob)
            throw std::bad_alloc();
        JobHandle handle(new Job(name, color, this, function, numDependencies));
        if (numDependencies == 0)
            QueueJob(handle.GetPtr());
        return handle;
    }

    const int failingJob;
    int created = 0;
    int queued = 0;
    std::atomic<int> freed = 0;

protected:
    void QueueJob(Job*) override { ++queued; }
    void QueueJobs(Job**, JPH::uint count) override { queued += int(count); }
    void FreeJob(Job* job) override
    {
        ++freed;
        delete job;
    }
};

} // namespace

TEST(PhaseRunner, ExceptionOfAJobReachesTheWaiterAfterEveryJobRan)
{
    FailingJobSystem system(-1);
    std::vector<int> ran(4, 0);
    {
        JPH::PhaseRunner runner(&system);
        EXPECT_THROW(runner.RunParallel("Parts", 4,
                         [&](int part) {
                             ++ran[size_t(part)];
                             if (part == 1)
                                 throw std::runtime_error("part 1");
                         }),
            std::runtime_error);
        // The runner works on after a failed phase.
        runner.RunParallel("Parts", 4, [&](int part) { ++ran[size_t(part)]; });
    }
    EXPECT_EQ(ran, std::vector<int>(4, 2));
    EXPECT_EQ(system.freed, 8);
}

TEST(PhaseRunner, JobThatCannotBeCreatedLeavesNoJobQueuedOrAlive)
{
    for (int failingJob = 0; failingJob < 4; ++failingJob)
    {
        SCOPED_TRACE(failingJob);
        FailingJobSystem system(failingJob);
        std::atomic<int> ran = 0;
        {
            JPH::PhaseRunner runner(&system);
            EXPECT_THROW(runner.RunParallel("Parts", 4, [&](int) { ++ran; }), std::bad_alloc);
        }
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(system.queued, 0);
        EXPECT_EQ(system.freed, failingJob);
    }
}
