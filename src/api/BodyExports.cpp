// Body life exports: creation by kind, adding, detaching, destruction, the host's
// reference, the detached state and the host's user data.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "shapes/ShapeWrapper.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::ToJolt;

namespace {
// What every creating export checks before the world builds the body.
bool CanCreateBody(
    const ExportGuard& guard, const PhysicalWorld* world, const ShapeWrapper* shape, JVec3 position, JQuat rotation)
{
    // The order matters: && stops at the first failed check, so shape is known to be non-null
    // before GetShape() reads it, and a null world is reported without the later checks running. A
    // handle that holds no shape reaches BodyShape as a null pointer and is judged there, not by
    // the Present check.
    return guard.Present(world, "world") && guard.Present(shape, "shape") && guard.Position(position) &&
        guard.Rotation(rotation) && guard.BodyShape(shape->GetShape().GetPtr());
}
} // namespace

extern "C" QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld)
{
    // The string is the name that refusal messages carry, so it has to match the export it stands
    // in.
    const ExportGuard guard("PhysicalWorldCreateMovingBody");
    // The explicit return type is required: one path returns nullptr and the other a PhysicsBody*,
    // and a lambda cannot deduce a common type from the two.
    return guard.Run([&]() -> PhysicsBody* {
        if (!CanCreateBody(guard, world, shape, position, rotation))
            return nullptr;
        // detach() hands the smart pointer's reference to the caller without lowering the count.
        // Returning get() instead would let the temporary release that reference at the end of the
        // statement.
        return world->CreateMovingBody(shape->GetShape(), ToJolt(position), ToJolt(rotation), addToWorld).detach();
    });
}

extern "C" QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBodyWithAxisLock(PhysicalWorld* world,
    ShapeWrapper* shape, JVec3 position, JQuat rotation, JVecF3 lockedAxes, bool lockRotation, bool addToWorld)
{
    const ExportGuard guard("PhysicalWorldCreateMovingBodyWithAxisLock");
    return guard.Run([&]() -> PhysicsBody* {
        if (!CanCreateBody(guard, world, shape, position, rotation))
            return nullptr;
        // As an example, lockedAxes (0, 1, 0) with lockRotation set stops movement along y and
        // leaves rotation about y only.
        return world
            ->CreateMovingBodyWithAxisLock(
                shape->GetShape(), ToJolt(position), ToJolt(rotation), ToJolt(lockedAxes), lockRotation, addToWorld)
            .detach();
    });
}

extern "C" QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateStaticBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld)
{
    const ExportGuard guard("PhysicalWorldCreateStaticBody");
    return guard.Run([&]() -> PhysicsBody* {
        if (!CanCreateBody(guard, world, shape, position, rotation))
            return nullptr;
        return world->CreateStaticBody(shape->GetShape(), ToJolt(position), ToJolt(rotation), addToWorld).detach();
    });
}

extern "C" QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateSensor(PhysicalWorld* world, ShapeWrapper* shape,
    JVec3 position, JQuat rotation, uint8_t motionType, bool detectStaticBodies)
{
    const ExportGuard guard("PhysicalWorldCreateSensor");
    return guard.Run([&]() -> PhysicsBody* {
        if (!CanCreateBody(guard, world, shape, position, rotation))
            return nullptr;
        // There is no addToWorld choice here, since a sensor always enters the world.
        return world
            ->CreateSensor(shape->GetShape(), ToJolt(position), ToJolt(rotation),
                static_cast<JPH::EMotionType>(motionType), detectStaticBodies)
            .detach();
    });
}

// A null body is nothing to add, detach or destroy, and is ignored without a message.
extern "C" QUILEX_EXPORT void PhysicalWorldAddBody(PhysicalWorld* world, PhysicsBody* body, bool activate)
{
    const ExportGuard guard("PhysicalWorldAddBody");
    guard.Run([&] {
        // The body is tested first so that a null body stays silent even when the world is null
        // too; a real body with a null world is refused with a message.
        if (body != nullptr && guard.Present(world, "world"))
            world->AddBody(*body, activate);
    });
}

extern "C" QUILEX_EXPORT void PhysicalWorldDetachBody(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("PhysicalWorldDetachBody");
    guard.Run([&] {
        if (body != nullptr && guard.Present(world, "world"))
            world->DetachBody(*body);
    });
}

extern "C" QUILEX_EXPORT void DestroyPhysicalWorldBody(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("DestroyPhysicalWorldBody");
    guard.Run([&] {
        // Unlike adding and detaching, a null world is also ignored silently here.
        if (world == nullptr || body == nullptr)
            return;
        // This extra reference keeps the body alive until DestroyBody has returned, whatever
        // references the world drops meanwhile. It is given back at the end of the lambda, so the
        // caller's own reference still has to be released through ReleasePhysicsBodyReference.
        const boost::intrusive_ptr<PhysicsBody> heldForTheCall(body);
        world->DestroyBody(heldForTheCall);
    });
}

extern "C" QUILEX_EXPORT void ReleasePhysicsBodyReference(PhysicsBody* body)
{
    const ExportGuard guard("ReleasePhysicsBodyReference");
    guard.Run([body] {
        if (body != nullptr)
            body->ReleaseHostReference();
    });
}

extern "C" QUILEX_EXPORT bool PhysicsBodyIsDetached(PhysicsBody* body)
{
    const ExportGuard guard("PhysicsBodyIsDetached");
    // A null body also yields false, so false alone does not prove that the body is in a world.
    return guard.Run([&] { return guard.Present(body, "body") && body->detached; });
}

extern "C" QUILEX_EXPORT void PhysicsBodySetUserData(PhysicsBody* body, const char* data, int32_t length)
{
    const ExportGuard guard("PhysicsBodySetUserData");
    guard.Run([&] {
        // Only the handle is checked here; SetUserData judges data and length, so a length of 9 is
        // refused there.
        if (guard.Present(body, "body"))
            body->SetUserData(data, length);
    });
}
