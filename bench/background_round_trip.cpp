// Latency of one background frame as a game runs it: ProcessPhysicalWorldInBackground on a
// small world, then WaitForPhysicsToCompleteInPhysicalWorld, with one worker; back to back,
// and paced like 60 frames a second, where the worker has gone to sleep before each frame.
// Reports the median, 99th percentile and worst round trip besides the mean.
#include "quilex_native.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr float cStepLength = 1.0f / 60.0f;
constexpr JQuat cIdentity{0, 0, 0, 1};

// Uses nth_element, which puts only the sample of the wanted rank in its sorted place and leaves
// the caller's vector reordered. Needs at least one sample: on an empty vector size() - 1 would
// wrap around.
double PercentileMilliseconds(std::vector<double>& samples, double fraction)
{
    // With 300 samples a fraction of 0.5 picks index 150. The min matters for a fraction of 1.0,
    // which would otherwise give index 300, one past the end.
    const size_t index = std::min(samples.size() - 1, static_cast<size_t>(fraction * samples.size()));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index] * 1000.0;
}

void BackgroundRoundTrip(benchmark::State& state)
{
    InitQuilexLibrary();
    SetNativeExecutorThreads(static_cast<int32_t>(state.range(0)));
    PhysicalWorld* world = CreatePhysicalWorld();
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    ShapeWrapper* floorShape = CreateBoxShapeWithDimensions(JVecF3{20, 1, 20}, 1000.0f);
    PhysicsBody* floorBody = PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0, -1, 0}, cIdentity, true);
    PhysicsBody* ball = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 2, 0}, cIdentity, true);

    const auto pause = std::chrono::milliseconds(state.range(1));
    std::vector<double> seconds;
    // Room for every iteration up front, so that no push_back reallocates while the benchmark's
    // timer runs.
    seconds.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::this_thread::sleep_for(pause);
        state.ResumeTiming();
        // Read after the sleep and after ResumeTiming, so neither the pause nor the timer's own
        // bookkeeping enters the sample.
        const auto start = std::chrono::steady_clock::now();
        ProcessPhysicalWorldInBackground(world, cStepLength);
        WaitForPhysicsToCompleteInPhysicalWorld(world);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median ms"] = PercentileMilliseconds(seconds, 0.5);
    state.counters["p99 ms"] = PercentileMilliseconds(seconds, 0.99);
    // The percentile calls have reordered the samples, which makes no difference to a maximum.
    state.counters["max ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000.0;

    DestroyPhysicalWorldBody(world, ball);
    DestroyPhysicalWorldBody(world, floorBody);
    ReleasePhysicsBodyReference(ball);
    ReleasePhysicsBodyReference(floorBody);
    ReleaseShape(floorShape);
    ReleaseShape(sphere);
    DestroyPhysicalWorld(world);
    ShutdownQuilexLibrary();
}

} // namespace

BENCHMARK(BackgroundRoundTrip)
    ->ArgNames({"workers", "pause ms"})
    ->Args({1, 0})
    ->Iterations(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
// Sleeping 16 ms before each of 300 frames makes this run last at least 4.8 s.
BENCHMARK(BackgroundRoundTrip)
    ->ArgNames({"workers", "pause ms"})
    ->Args({1, 16})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
