// Time of one fixed world step with boxes and spheres falling onto a floor, for two
// world sizes and two worker counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "quilex_native.h"
#include "shapes/ShapeWrapper.h"
#include "world/PhysicalWorld.h"

namespace
{
using Quilex::Physics::PhysicalWorld;
using Quilex::Physics::PhysicsBody;

constexpr float StepLength = 1.0f / 60.0f;

void WorldStep(benchmark::State& state)
{
    const int bodyCount = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));

    InitQuilexLibrary();
    // The worker count is set before the world exists, so the untimed first step runs with it too.
    SetNativeExecutorThreads(workers);

    ShapeWrapper* box = CreateBoxShape(0.5f, 1000.0f);
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    ShapeWrapper* floorShape = CreateBoxShapeWithDimensions(JVecF3{100.0f, 0.5f, 100.0f}, 1000.0f);

    std::vector<boost::intrusive_ptr<PhysicsBody>> bodies;
    {
        auto* world = new PhysicalWorld();
        bodies.push_back(world->CreateStaticBody(floorShape->GetShape(), JPH::DVec3(0, -0.5, 0), JPH::Quat::sIdentity(), true));

        // A square grid of columns, stacked in layers with gaps so that they fall and collide.
        const int side = static_cast<int>(std::ceil(std::sqrt(bodyCount / 4.0)));
        for (int index = 0; index < bodyCount; ++index)
        {
            // With 1000 bodies side is ceil(15.8) = 16, so a layer holds 256 and the bodies fill
            // four layers. Index 300 gives layer 1 and cell 44, hence x = (12 - 8) * 1.3 = 5.2, y
            // = 2.6 and z = (2 - 8) * 1.3 = -7.8.
            const int layer = index / (side * side);
            const int cell = index % (side * side);
            const JPH::DVec3 position((cell % side - side / 2) * 1.3, 1.0 + layer * 1.6, (cell / side - side / 2) * 1.3);
            // side is even for both sizes (16 and 36), so index and cell have the same parity and
            // a column holds one kind of shape from bottom to top.
            const auto& shape = index % 2 == 0 ? box->GetShape() : sphere->GetShape();
            bodies.push_back(world->CreateMovingBody(shape, position, JPH::Quat::sIdentity(), true));
        }

        // One step outside the timed loop keeps first-step costs out of the result.
        world->Process(StepLength);
        for (auto _ : state)
            world->Process(StepLength);

        state.counters["bodies"] = bodyCount;
        state.counters["workers"] = workers;
        state.counters["average update ms"] = world->GetAveragePhysicsTime() * 1000.0;

        for (const auto& body : bodies)
            world->DestroyBody(body);
        delete world;
    }

    ReleaseShape(floorShape);
    ReleaseShape(sphere);
    ReleaseShape(box);
}
} // namespace

// Arguments are body count, then workers. The cost of a step changes as the bodies fall and
// collide, so the fixed count makes each run cover the same 300 steps, five simulated seconds.
BENCHMARK(WorldStep)
    ->Args({1000, 1})
    ->Args({1000, 8})
    ->Args({5000, 1})
    ->Args({5000, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

BENCHMARK_MAIN();
