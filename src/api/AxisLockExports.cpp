// Axis lock export: a constraint that holds a body on world axes.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "world/PhysicalWorld.h"
#include "world/TrackedConstraint.h"

using Quilex::Api::ExportGuard;

extern "C" QUILEX_EXPORT void PhysicsBodyAddAxisLock(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 axis, bool lockRotation)
{
    const ExportGuard guard("PhysicsBodyAddAxisLock");
    guard.Run([&] {
        // The body's list keeps the constraint alive.
        if (guard.WorldAndBody(world, body))
            world->CreateAxisLockConstraint(*body, Quilex::Physics::ToJolt(axis), lockRotation);
    });
}
