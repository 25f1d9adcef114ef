// Stepping exports: synchronous and background process calls, the wait, the timings.
#include "api/ExportGuard.h"
#include "world/PhysicalWorld.h"

using Quilex::Api::ExportGuard;

// Returns false for a null world or an exception as well as when Process itself returns false; the
// guard logs only the first two.
extern "C" QUILEX_EXPORT bool ProcessPhysicalWorld(PhysicalWorld* world, float delta)
{
    const ExportGuard guard("ProcessPhysicalWorld");
    return guard.Run([&] { return guard.Present(world, "world") && world->Process(delta); });
}

// Run covers only the call that starts the work. An exception thrown later on another thread would
// not reach this guard. The export returns nothing, so the host learns of completion through
// WaitForPhysicsToCompleteInPhysicalWorld.
extern "C" QUILEX_EXPORT void ProcessPhysicalWorldInBackground(PhysicalWorld* world, float delta)
{
    const ExportGuard guard("ProcessPhysicalWorldInBackground");
    guard.Run([&] {
        if (guard.Present(world, "world"))
            world->ProcessInBackground(delta);
    });
}

extern "C" QUILEX_EXPORT bool WaitForPhysicsToCompleteInPhysicalWorld(PhysicalWorld* world)
{
    const ExportGuard guard("WaitForPhysicsToCompleteInPhysicalWorld");
    return guard.Run([&] { return guard.Present(world, "world") && world->WaitForPhysicsToComplete(); });
}

// A result of 0 can also mean a null world, which the log then shows.
extern "C" QUILEX_EXPORT float PhysicalWorldGetPhysicsLatestTime(PhysicalWorld* world)
{
    const ExportGuard guard("PhysicalWorldGetPhysicsLatestTime");
    return guard.Run([&] { return guard.Present(world, "world") ? world->GetLatestPhysicsTime() : 0.0f; });
}

extern "C" QUILEX_EXPORT float PhysicalWorldGetPhysicsAverageTime(PhysicalWorld* world)
{
    const ExportGuard guard("PhysicalWorldGetPhysicsAverageTime");
    return guard.Run([&] { return guard.Present(world, "world") ? world->GetAveragePhysicsTime() : 0.0f; });
}
