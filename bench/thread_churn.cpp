// Long runs of worker churn as a game may cause it: 1000 cycles of raising the worker count
// to 8, one background frame and lowering it to 1, and 1000 cycles of starting and shutting
// down the library. After each run one more background frame must run on a worker thread:
// the counter "ran on a worker" is 1 when it did.
#include "quilex_native.h"

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <functional>

namespace {

constexpr float cStepLength = 1.0f / 60.0f;
constexpr JQuat cIdentity{0, 0, 0, 1};
constexpr int cCycles = 1000;

std::atomic<bool> filterRanOnAWorker = false;

bool RecordFilterThread(const PhysicsCollision&)
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    filterRanOnAWorker = std::strncmp(name, "QNative_", 8) == 0;
    return true;
}

bool BackgroundFrameSteps(PhysicalWorld* world)
{
    ProcessPhysicalWorldInBackground(world, cStepLength);
    return WaitForPhysicsToCompleteInPhysicalWorld(world);
}

// Runs the churn on a started library with a world of one floor, then steps a new body on
// the floor in the background; its contact is validated on the thread that runs the step.
void RunChurn(benchmark::State& state, const std::function<bool(PhysicalWorld*)>& cycle)
{
    InitQuilexLibrary();
    PhysicalWorld* world = CreatePhysicalWorld();
    ShapeWrapper* floorShape = CreateBoxShapeWithDimensions(JVecF3{50, 1, 50}, 1000.0f);
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    PhysicsBody* floorBody = PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0, -1, 0}, cIdentity, true);
    ProcessPhysicalWorld(world, cStepLength / 2);

    int steppedCycles = 0;
    for (auto _ : state)
        for (int i = 0; i < cCycles; ++i)
            steppedCycles += cycle(world) ? 1 : 0;

    filterRanOnAWorker = false;
    PhysicsBody* ball = PhysicalWorldCreateMovingBody(world, sphere, JVec3{0, 0.4, 0}, cIdentity, true);
    PhysicsBodyAddCollisionFilter(world, ball, RecordFilterThread);
    const bool stepped = BackgroundFrameSteps(world);
    state.counters["cycles that stepped"] = steppedCycles;
    state.counters["ran on a worker"] = stepped && filterRanOnAWorker ? 1 : 0;

    DestroyPhysicalWorldBody(world, ball);
    ReleasePhysicsBodyReference(ball);
    DestroyPhysicalWorldBody(world, floorBody);
    ReleasePhysicsBodyReference(floorBody);
    ReleaseShape(sphere);
    ReleaseShape(floorShape);
    DestroyPhysicalWorld(world);
    ShutdownQuilexLibrary();
}

void RaiseAndLowerWorkerCount(benchmark::State& state)
{
    RunChurn(state, [](PhysicalWorld* world) {
        SetNativeExecutorThreads(8);
        const bool stepped = BackgroundFrameSteps(world);
        SetNativeExecutorThreads(1);
        return stepped;
    });
}

void StartUpAndShutDown(benchmark::State& state)
{
    RunChurn(state, [](PhysicalWorld* world) {
        ShutdownQuilexLibrary();
        InitQuilexLibrary();
        return BackgroundFrameSteps(world);
    });
}

} // namespace

BENCHMARK(RaiseAndLowerWorkerCount)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpAndShutDown)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
