// Body motion exports: damping, the readers, impulses, velocities, position and rotation,
// sleep permission, the y = 0 fix and shape changes, each on one body by its id.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "shapes/ShapeWrapper.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::ToHost;
using Quilex::Physics::ToJolt;

// Passes a null pointer where SetPhysicsBodyLinearAndAngularDamping passes the address of its
// angular value. The guard checks only that the number is finite, so zero or a negative value
// reaches the world as given.
extern "C" QUILEX_EXPORT void SetPhysicsBodyLinearDamping(PhysicalWorld* world, PhysicsBody* body, float linearDamping)
{
    const ExportGuard guard("SetPhysicsBodyLinearDamping");
    // Run calls the lambda before it returns, so capturing the parameters by reference is enough.
    // An exception thrown inside is logged under the export's name and does not cross the C
    // boundary into the host.
    guard.Run([&] {
        // The order matters: body->id is read only once both handles are known to be present. The
        // first check that fails ends the chain, so one call logs at most one refusal.
        if (guard.WorldAndBody(world, body) && guard.Finite(linearDamping, "linear damping"))
            world->SetDamping(body->id, linearDamping, nullptr);
    });
}

extern "C" QUILEX_EXPORT void SetPhysicsBodyLinearAndAngularDamping(
    PhysicalWorld* world, PhysicsBody* body, float linearDamping, float angularDamping)
{
    const ExportGuard guard("SetPhysicsBodyLinearAndAngularDamping");
    guard.Run([&] {
        // Both values are checked before either is applied, so a finite linear value paired with a
        // NaN angular one changes nothing.
        if (guard.WorldAndBody(world, body) && guard.Finite(linearDamping, "linear damping") &&
            guard.Finite(angularDamping, "angular damping"))
            world->SetDamping(body->id, linearDamping, &angularDamping);
    });
}

// On a refusal both records keep what the host had in them. The export returns nothing, so the
// Error message is the only sign that they were not filled.
extern "C" QUILEX_EXPORT void ReadPhysicsBodyTransform(
    PhysicalWorld* world, PhysicsBody* body, JVec3* position, JQuat* rotation)
{
    const ExportGuard guard("ReadPhysicsBodyTransform");
    guard.Run([&] {
        if (!guard.WorldAndBody(world, body) || !guard.Present(position, "position record") ||
            !guard.Present(rotation, "rotation record"))
            return;
        // The world fills Jolt values first and the host records are written afterwards. If the
        // read throws, neither record is half updated.
        JPH::DVec3 readPosition;
        JPH::Quat readRotation;
        world->ReadBodyTransform(body->id, readPosition, readRotation);
        *position = ToHost(readPosition);
        *rotation = ToHost(readRotation);
    });
}

// Fills both records or neither: a missing angular velocity record also stops the linear velocity
// from being read.
extern "C" QUILEX_EXPORT void ReadPhysicsBodyVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3* velocity, JVecF3* angularVelocity)
{
    const ExportGuard guard("ReadPhysicsBodyVelocity");
    guard.Run([&] {
        if (!guard.WorldAndBody(world, body) || !guard.Present(velocity, "velocity record") ||
            !guard.Present(angularVelocity, "angular velocity record"))
            return;
        JPH::Vec3 readVelocity;
        JPH::Vec3 readAngularVelocity;
        world->ReadBodyVelocity(body->id, readVelocity, readAngularVelocity);
        *velocity = ToHost(readVelocity);
        *angularVelocity = ToHost(readAngularVelocity);
    });
}

// The impulse must be finite on every axis; (0, NaN, 0) is refused as a whole and the body is left
// alone. A zero impulse passes the check and is still handed to the world.
extern "C" QUILEX_EXPORT void GiveImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 impulse)
{
    const ExportGuard guard("GiveImpulse");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Finite(impulse, "impulse"))
            world->GiveImpulse(body->id, ToJolt(impulse));
    });
}

extern "C" QUILEX_EXPORT void GiveAngularImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularImpulse)
{
    const ExportGuard guard("GiveAngularImpulse");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Finite(angularImpulse, "angular impulse"))
            world->GiveAngularImpulse(body->id, ToJolt(angularImpulse));
    });
}

// The position limit applies to each axis, not to the distance: (1e15, 1e15, 0) passes, while
// (2e15, 0, 0) is refused. The activate flag is passed on unchanged.
extern "C" QUILEX_EXPORT void SetBodyPosition(PhysicalWorld* world, PhysicsBody* body, JVec3 position, bool activate)
{
    const ExportGuard guard("SetBodyPosition");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Position(position))
            world->SetPosition(body->id, ToJolt(position), activate);
    });
}

extern "C" QUILEX_EXPORT void SetBodyPositionAndRotation(
    PhysicalWorld* world, PhysicsBody* body, JVec3 position, JQuat rotation, bool activate)
{
    const ExportGuard guard("SetBodyPositionAndRotation");
    guard.Run([&] {
        // Position and rotation are both checked before the single call, so a bad rotation never
        // leaves the body moved but not turned. The rotation need not have unit length to get
        // through: (0, 0, 0, 2) passes, (0, 0, 0, 0) does not.
        if (guard.WorldAndBody(world, body) && guard.Position(position) && guard.Rotation(rotation))
            world->SetPositionAndRotation(body->id, ToJolt(position), ToJolt(rotation), activate);
    });
}

extern "C" QUILEX_EXPORT void SetBodyVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity)
{
    const ExportGuard guard("SetBodyVelocity");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Finite(velocity, "velocity"))
            world->SetVelocity(body->id, ToJolt(velocity));
    });
}

extern "C" QUILEX_EXPORT void SetBodyAngularVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularVelocity)
{
    const ExportGuard guard("SetBodyAngularVelocity");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Finite(angularVelocity, "angular velocity"))
            world->SetAngularVelocity(body->id, ToJolt(angularVelocity));
    });
}

// Sets both velocities in one world call after both have passed, so an infinite angular velocity
// also keeps the linear one from changing.
extern "C" QUILEX_EXPORT void SetBodyVelocityAndAngularVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity, JVecF3 angularVelocity)
{
    const ExportGuard guard("SetBodyVelocityAndAngularVelocity");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Finite(velocity, "velocity") &&
            guard.Finite(angularVelocity, "angular velocity"))
            world->SetVelocityAndAngularVelocity(body->id, ToJolt(velocity), ToJolt(angularVelocity));
    });
}

extern "C" QUILEX_EXPORT void SetBodyAllowSleep(PhysicalWorld* world, PhysicsBody* body, bool allowSleep)
{
    const ExportGuard guard("SetBodyAllowSleep");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->SetBodyAllowSleep(body->id, allowSleep);
    });
}

// False has several meanings here: a refused handle, an exception, or false from the world itself.
// Only the first two leave an Error message from the guard.
extern "C" QUILEX_EXPORT bool FixBodyYCoordinateToZero(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("FixBodyYCoordinateToZero");
    return guard.Run([&] { return guard.WorldAndBody(world, body) && world->FixBodyYCoordinateToZero(body->id); });
}

extern "C" QUILEX_EXPORT void ChangeBodyShape(
    PhysicalWorld* world, PhysicsBody* body, ShapeWrapper* shape, bool activate)
{
    const ExportGuard guard("ChangeBodyShape");
    guard.Run([&] {
        // HoldsShape must stay ahead of BodyShape. It proves that the wrapper can be dereferenced
        // for GetShape, and it refuses an empty handle, which BodyShape would let through.
        // BodyShape then refuses bounds that are too large, for instance a shape reaching 2e15 m
        // along x.
        if (guard.WorldAndBody(world, body) && guard.HoldsShape(shape) && guard.BodyShape(shape->GetShape().GetPtr()))
            world->ChangeBodyShape(*body, shape->GetShape(), activate);
    });
}
