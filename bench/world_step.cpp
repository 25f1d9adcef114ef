// Milliseconds per world step, stepped through the C exports as a game steps its worlds: each
// timed ProcessPhysicalWorld call runs exactly one step (half a step is primed first). Each
// benchmark also reports the engine's time per step in each phase.
//
//   pile N:     a static floor and N boxes and spheres dropped in layers of a 10 x 10 grid
//   plane N:    N microbe hulls locked to the y = 0 plane, pushed towards the centre each step
//   asleep:     the pile of 100 after every body fell asleep
//   compound N: one body of N spheres (a sphere microbe) lying on the floor, kept awake
//   memory:     the process's peak resident size with a pile of 10 240 bodies (run it alone:
//               the peak includes whatever ran before in the same process)
#include "quilex_native.h"
#include "world/PhysicalWorld.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <vector>

namespace {
constexpr float StepLength = 1.0f / 60.0f;
constexpr int TimedSteps = 600;
constexpr JQuat Identity{0.0f, 0.0f, 0.0f, 1.0f};

// A world made through the C exports, with the handles it gives back.
class BenchWorld
{
public:
    explicit BenchWorld(int workers)
    {
        InitQuilexLibrary();
        SetNativeExecutorThreads(workers);
        world = CreatePhysicalWorld();
    }

    ~BenchWorld()
    {
        for (PhysicsBody* body : bodies)
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        DestroyPhysicalWorld(world);
        for (ShapeWrapper* shape : shapes)
            ReleaseShape(shape);
    }

    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    ShapeWrapper* Keep(ShapeWrapper* shape) { return shapes.emplace_back(shape); }
    PhysicsBody* Keep(PhysicsBody* body) { return bodies.emplace_back(body); }

    void AddFloor()
    {
        ShapeWrapper* floorShape = Keep(CreateBoxShapeWithDimensions(JVecF3{100.0f, 1.0f, 100.0f}, 1000.0f));
        Keep(PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0.0, -1.0, 0.0}, Identity, true));
    }

    // Primes half a step, so that each later call of a full step length runs exactly one step.
    void Prime() { ProcessPhysicalWorld(world, StepLength * 0.5f); }
    void Step() { ProcessPhysicalWorld(world, StepLength); }

    JPH::PhysicsSystem& Engine() { return world->GetPhysicsSystem(); }

    PhysicalWorld* world = nullptr;
    std::vector<PhysicsBody*> bodies;
    std::vector<ShapeWrapper*> shapes;
};

void BuildPile(BenchWorld& bench, int count)
{
    bench.AddFloor();
    ShapeWrapper* box = bench.Keep(CreateBoxShape(0.5f, 1000.0f));
    ShapeWrapper* sphere = bench.Keep(CreateSphereShape(0.5f, 1000.0f));
    for (int i = 0; i < count; ++i)
    {
        const int layer = i / 100;
        const int ix = i % 10;
        const int iz = (i / 10) % 10;
        const JVec3 position{(ix - 5) * 1.5, 1.0 + 1.5 * layer, (iz - 5) * 1.5};
        ShapeWrapper* shape = (ix + iz + layer) % 2 == 0 ? box : sphere;
        bench.Keep(PhysicalWorldCreateMovingBody(bench.world, shape, position, Identity, true));
    }
}

// Milliseconds per step of each engine phase, and the engine's whole update, as counters.
void ReportPhases(benchmark::State& state, BenchWorld& bench, int workers)
{
    const JPH::PhysicsPhaseTimes& times = bench.Engine().GetPhaseTimes();
    const double steps = static_cast<double>(std::max<JPH::uint64>(1, times.mNumSteps));
    const auto perStep = [steps](double seconds) { return benchmark::Counter(seconds * 1000.0 / steps); };
    state.counters["workers"] = workers;
    state.counters["broad_ms"] = perStep(times.mBroadPhase);
    state.counters["narrow_ms"] = perStep(times.mNarrowPhase);
    state.counters["solver_ms"] = perStep(times.mSolver);
    state.counters["islands_sleep_ms"] = perStep(times.mIslandsAndSleeping);
    state.counters["bookkeeping_ms"] = perStep(times.mBookkeeping);
}

// Times the steps of a built world.
void TimeSteps(benchmark::State& state, BenchWorld& bench, int workers)
{
    bench.Prime();
    bench.Engine().ResetPhaseTimes();
    for (auto _ : state)
        bench.Step();
    ReportPhases(state, bench, workers);
}

// Times the steps of a built world, each after beforeStep (not timed).
template <class BeforeStep>
void TimeSteps(benchmark::State& state, BenchWorld& bench, int workers, const BeforeStep& beforeStep)
{
    bench.Prime();
    bench.Engine().ResetPhaseTimes();
    for (auto _ : state)
    {
        state.PauseTiming();
        beforeStep();
        state.ResumeTiming();
        bench.Step();
    }
    ReportPhases(state, bench, workers);
}

void Pile(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(1));
    BenchWorld bench(workers);
    BuildPile(bench, static_cast<int>(state.range(0)));
    TimeSteps(state, bench, workers);
}

void PileAsleep(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    BenchWorld bench(workers);
    BuildPile(bench, 100);
    for (int i = 0; i < 3000 && bench.Engine().GetNumActiveBodies() > 0; ++i)
        ProcessPhysicalWorld(bench.world, StepLength);
    if (bench.Engine().GetNumActiveBodies() > 0)
    {
        state.SkipWithError("the pile did not fall asleep");
        return;
    }
    TimeSteps(state, bench, workers);
}

void Plane(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    BenchWorld bench(workers);
    PhysicalWorldRemoveGravity(bench.world);

    std::vector<JVecF3> outline;
    for (int i = 0; i < 12; ++i)
    {
        const double angle = 2.0 * M_PI * i / 12.0;
        outline.push_back(JVecF3{static_cast<float>(std::cos(angle)), 0.0f, static_cast<float>(std::sin(angle))});
    }
    ShapeWrapper* hull = bench.Keep(CreateMicrobeShapeConvex(outline.data(), 12, 1000.0f, 1.0f, 0.4f));
    const float mass = ShapeGetMass(hull);
    std::vector<JVec3> positions;
    for (int i = 0; i < count; ++i)
    {
        const JVec3 position{(i % 25 - 12) * 2.5, 0.0, (i / 25 - 9.5) * 2.5};
        positions.push_back(position);
        bench.Keep(PhysicalWorldCreateMovingBodyWithAxisLock(
            bench.world, hull, position, Identity, JVecF3{0.0f, 1.0f, 0.0f}, true, true));
    }

    TimeSteps(state, bench, workers, [&] {
        for (int i = 0; i < count; ++i)
        {
            JVec3 position;
            JQuat rotation;
            ReadPhysicsBodyTransform(bench.world, bench.bodies[i], &position, &rotation);
            const double length =
                std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
            if (length <= 0.0)
                continue;
            const double scale = -mass * 0.05 / length;
            GiveImpulse(bench.world, bench.bodies[i],
                JVecF3{static_cast<float>(position.x * scale), static_cast<float>(position.y * scale),
                    static_cast<float>(position.z * scale)});
        }
    });
}

void CompoundOnFloor(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    BenchWorld bench(workers);
    bench.AddFloor();
    // Spheres of radius 0.5, 1 apart, in a square in the xz plane.
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    std::vector<JVecF3> points;
    for (int i = 0; i < count; ++i)
        points.push_back(JVecF3{
            static_cast<float>(i % side - side / 2) * 2.0f, 0.0f, static_cast<float>(i / side - side / 2) * 2.0f});
    ShapeWrapper* spheres = bench.Keep(CreateMicrobeShapeSpheres(points.data(), count, 1000.0f, 0.5f));
    PhysicsBody* body =
        bench.Keep(PhysicalWorldCreateMovingBody(bench.world, spheres, JVec3{0.0, 0.5, 0.0}, Identity, true));
    SetBodyAllowSleep(bench.world, body, false);
    // Settle onto the floor first.
    for (int i = 0; i < 30; ++i)
        ProcessPhysicalWorld(bench.world, StepLength);
    TimeSteps(state, bench, workers);
    state.counters["spheres"] = count;
}

void PileMemory(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(1));
    BenchWorld bench(workers);
    BuildPile(bench, static_cast<int>(state.range(0)));
    TimeSteps(state, bench, workers);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Each size with 1, 4, 8 and 14 workers (14: one thread per core of a 15-core machine with
// the calling thread).
void WorkerCounts(benchmark::internal::Benchmark* benchmark, std::initializer_list<int> sizes)
{
    for (int size : sizes)
        for (int workers : {1, 4, 8, 14})
            benchmark->Args({size, workers});
}
} // namespace

BENCHMARK(Pile)
    ->Apply([](benchmark::internal::Benchmark* b) {
        WorkerCounts(b, {100, 1000, 5000});
    })
    ->ArgNames({"bodies", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(TimedSteps);

BENCHMARK(Plane)
    ->Apply([](benchmark::internal::Benchmark* b) { WorkerCounts(b, {500}); })
    ->ArgNames({"bodies", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(TimedSteps);

BENCHMARK(PileAsleep)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(TimedSteps);

BENCHMARK(CompoundOnFloor)
    ->Args({1000, 8})
    ->Args({4000, 8})
    ->Args({16000, 8})
    ->ArgNames({"spheres", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(120);

BENCHMARK(PileMemory)
    ->Args({10240, 8})
    ->ArgNames({"bodies", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(TimedSteps);

BENCHMARK_MAIN();
