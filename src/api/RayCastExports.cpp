// Ray cast export: every hit along a segment, with the bodies' host data.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "world/PhysicalWorld.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::ToJolt;

// One vector carries both direction and length: (0, -10, 0) covers the 10 m below start. The
// result is 0 after a refusal or an exception; results and maxResults go to the world as given.
extern "C" QUILEX_EXPORT int32_t PhysicalWorldCastRayGetAll(
    PhysicalWorld* world, JVec3 start, JVecF3 directionAndLength, PhysicsRayWithUserData* results, int32_t maxResults)
{
    const ExportGuard guard("PhysicalWorldCastRayGetAll");
    return guard.Run([&] {
        if (!guard.Present(world, "world") || !guard.Position(start, "start") ||
            !guard.Finite(directionAndLength, "direction and length"))
            return 0;
        return world->CastRayGetAllUserData(ToJolt(start), ToJolt(directionAndLength), results, maxResults);
    });
}
