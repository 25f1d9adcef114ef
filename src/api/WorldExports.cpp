// World exports: creation, destruction, gravity and the state dump.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "world/PhysicalWorld.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::ToJolt;

// The host owns the returned world and must end it with DestroyPhysicalWorld. If the constructor
// throws, new frees the memory and the host receives null.
extern "C" QUILEX_EXPORT PhysicalWorld* CreatePhysicalWorld()
{
    const ExportGuard guard("CreatePhysicalWorld");
    return guard.Run([] { return new PhysicalWorld(); });
}

extern "C" QUILEX_EXPORT void DestroyPhysicalWorld(PhysicalWorld* world)
{
    const ExportGuard guard("DestroyPhysicalWorld");
    // Deleting null does nothing, so a null world is accepted here without a message, unlike in
    // the other world exports.
    guard.Run([world] { delete world; });
}

// A gravity with a NaN or infinite component is refused whole, and the world keeps the gravity it
// had.
extern "C" QUILEX_EXPORT void PhysicalWorldSetGravity(PhysicalWorld* world, JVecF3 gravity)
{
    const ExportGuard guard("PhysicalWorldSetGravity");
    guard.Run([&] {
        if (guard.Present(world, "world") && guard.Finite(gravity, "gravity"))
            world->SetGravity(ToJolt(gravity));
    });
}

extern "C" QUILEX_EXPORT void PhysicalWorldRemoveGravity(PhysicalWorld* world)
{
    const ExportGuard guard("PhysicalWorldRemoveGravity");
    guard.Run([&] {
        if (guard.Present(world, "world"))
            world->RemoveGravity();
    });
}

// The path is checked for null only. False covers a refusal, an exception and a dump that the
// world reports as failed.
extern "C" QUILEX_EXPORT bool PhysicalWorldDumpPhysicsState(PhysicalWorld* world, const char* path)
{
    const ExportGuard guard("PhysicalWorldDumpPhysicsState");
    return guard.Run(
        [&] { return guard.Present(world, "world") && guard.Present(path, "path") && world->DumpSystemState(path); });
}
