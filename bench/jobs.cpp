// Cost of moving work through the task system: one empty job from creation until a worker
// has run it, and a batch of 1000 small jobs waited on through a barrier.
#include "core/TaskSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

using Quilex::TaskSystem;

namespace {

void UseWorkers(const benchmark::State& state) { TaskSystem::Get().SetThreads(static_cast<int>(state.range(0))); }

void EmptyJobRoundTrip(benchmark::State& state)
{
    UseWorkers(state);
    TaskSystem& taskSystem = TaskSystem::Get();
    for (auto _ : state)
    {
        JPH::JobHandle job = taskSystem.CreateJob("empty", JPH::Color(), [] {});
        // Nobody waits on a barrier, so only a worker can run it.
        while (!job.IsDone())
        {
        }
    }
}

void BatchOnBarrier(benchmark::State& state)
{
    UseWorkers(state);
    TaskSystem& taskSystem = TaskSystem::Get();
    constexpr int cJobs = 1000;
    std::vector<JPH::JobHandle> jobs;
    jobs.reserve(cJobs);
    std::atomic<int> sum = 0;
    for (auto _ : state)
    {
        JPH::JobSystem::Barrier* barrier = taskSystem.CreateBarrier();
        for (int i = 0; i < cJobs; ++i)
            jobs.push_back(taskSystem.CreateJob(
                "batch", JPH::Color(), [&sum, i] { sum.fetch_add(i, std::memory_order_relaxed); }));
        barrier->AddJobs(jobs.data(), cJobs);
        jobs.clear();
        taskSystem.WaitForJobs(barrier);
        taskSystem.DestroyBarrier(barrier);
    }
    benchmark::DoNotOptimize(sum.load());
    state.SetItemsProcessed(state.iterations() * cJobs);
}

} // namespace

BENCHMARK(EmptyJobRoundTrip)->Arg(1)->Arg(4)->Arg(8)->UseRealTime();
BENCHMARK(BatchOnBarrier)->Arg(1)->Arg(4)->Arg(8)->UseRealTime();

BENCHMARK_MAIN();
