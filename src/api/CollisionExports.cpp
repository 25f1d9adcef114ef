// Body collision exports: switching collisions, ignore lists, filter callbacks and
// collision recording into host arrays.
#include "api/ExportGuard.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"

using Quilex::Api::ExportGuard;

// The host says whether collisions are enabled, the world takes whether they are disabled, so the
// flag is inverted on the way: enabled = true arrives as false.
extern "C" QUILEX_EXPORT void PhysicsBodySetCollisionEnabledState(PhysicalWorld* world, PhysicsBody* body, bool enabled)
{
    const ExportGuard guard("PhysicsBodySetCollisionEnabledState");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->SetCollisionDisabledState(*body, !enabled);
    });
}

// Both bodies must be present, since both are dereferenced to make the references that the world
// takes. The change is requested on body; otherBody is const here.
extern "C" QUILEX_EXPORT void PhysicsBodyAddCollisionIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody)
{
    const ExportGuard guard("PhysicsBodyAddCollisionIgnore");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Present(otherBody, "other body"))
            world->AddCollisionIgnore(*body, *otherBody, true);
    });
}

extern "C" QUILEX_EXPORT void PhysicsBodyRemoveCollisionIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody)
{
    const ExportGuard guard("PhysicsBodyRemoveCollisionIgnore");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Present(otherBody, "other body"))
            world->RemoveCollisionIgnore(*body, *otherBody);
    });
}

extern "C" QUILEX_EXPORT void PhysicsBodyClearCollisionIgnores(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("PhysicsBodyClearCollisionIgnores");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->ClearCollisionIgnores(*body);
    });
}

// The count is signed and goes to the world unchanged, even when it is 0 or negative. A null list
// with count 0 is therefore accepted, while a null list with count 3 is refused before the world
// is called.
extern "C" QUILEX_EXPORT void PhysicsBodySetCollisionIgnores(
    PhysicalWorld* world, PhysicsBody* body, PhysicsBody* ignoredBodies, int32_t count)
{
    const ExportGuard guard("PhysicsBodySetCollisionIgnores");
    guard.Run([&] {
        // With a count below 1 the ignored bodies are not read.
        if (guard.WorldAndBody(world, body) && (count < 1 || guard.Present(ignoredBodies, "ignored body")))
            world->SetCollisionIgnores(*body, ignoredBodies, count);
    });
}

// Makes one world call instead of chaining the clear and add exports, and a null otherBody is
// refused before it, so a refusal does not clear the existing ignores.
extern "C" QUILEX_EXPORT void PhysicsBodyClearAndSetSingleIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody)
{
    const ExportGuard guard("PhysicsBodyClearAndSetSingleIgnore");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body) && guard.Present(otherBody, "other body"))
            world->SetSingleCollisionIgnore(*body, *otherBody);
    });
}

// The guard checks the two handles only; the callback goes to the world as given.
extern "C" QUILEX_EXPORT void PhysicsBodyAddCollisionFilter(
    PhysicalWorld* world, PhysicsBody* body, CollisionFilterCallback callback)
{
    const ExportGuard guard("PhysicsBodyAddCollisionFilter");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->AddCollisionFilter(*body, callback);
    });
}

extern "C" QUILEX_EXPORT void PhysicsBodyDisableCollisionFilter(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("PhysicsBodyDisableCollisionFilter");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->DisableCollisionFilter(*body);
    });
}

// Returns the pointer that the world supplies, or null after a refusal or an exception, so the
// host must test it before reading through it. The target array and its capacity are passed on
// without a check here.
extern "C" QUILEX_EXPORT int32_t* PhysicsBodyEnableCollisionRecording(
    PhysicalWorld* world, PhysicsBody* body, PhysicsCollision* collisionRecordingTarget, int32_t maxRecordedCollisions)
{
    const ExportGuard guard("PhysicsBodyEnableCollisionRecording");
    // The return type is spelled out because the branches return nullptr and an int32_t pointer,
    // from which no common type can be deduced. It also makes null the neutral result of Run.
    return guard.Run([&]() -> int32_t* {
        if (!guard.WorldAndBody(world, body))
            return nullptr;
        return world->EnableCollisionRecording(*body, collisionRecordingTarget, maxRecordedCollisions);
    });
}

extern "C" QUILEX_EXPORT void PhysicsBodyDisableCollisionRecording(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("PhysicsBodyDisableCollisionRecording");
    guard.Run([&] {
        if (guard.WorldAndBody(world, body))
            world->DisableCollisionRecording(*body);
    });
}

// Works on the body alone, with no world handle, unlike PhysicsBodyDisableCollisionRecording,
// which goes through the world.
extern "C" QUILEX_EXPORT void PhysicsBodyForceClearRecordingTargets(PhysicsBody* body)
{
    const ExportGuard guard("PhysicsBodyForceClearRecordingTargets");
    guard.Run([&] {
        if (guard.Present(body, "body"))
            body->ClearCollisionRecordingTarget();
    });
}
