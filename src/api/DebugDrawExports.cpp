// Debug drawing exports: accepted and ignored, the module draws nothing.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "world/PhysicalWorld.h"

using Quilex::Api::ExportGuard;

// Does nothing with its arguments, so even a null world is accepted without a message.
extern "C" QUILEX_EXPORT void PhysicalWorldSetDebugDrawLevel(PhysicalWorld*, int32_t) {}

// Unlike its neighbours this one does call into the world, so a null world is refused and logged.
extern "C" QUILEX_EXPORT void PhysicalWorldSetDebugDrawCameraLocation(PhysicalWorld* world, JVecF3 position)
{
    const ExportGuard guard("PhysicalWorldSetDebugDrawCameraLocation");
    guard.Run([&] {
        if (guard.Present(world, "world"))
            world->SetDebugCameraLocation(Quilex::Physics::ToJolt(position));
    });
}

// Reports false on every call, as no callbacks are taken.
extern "C" QUILEX_EXPORT bool SetDebugDrawerCallbacks() { return false; }

extern "C" QUILEX_EXPORT void DisableDebugDrawerCallbacks() {}
