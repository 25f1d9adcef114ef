/*
 * Controls which contacts a body accepts and whether they are recorded. Each setting has data in
 * the PhysicsBody and a bit in its flag byte; StoreFlags keeps a changed byte and
 * UpdateBodyUserPointer copies the published bits into the Jolt body's user data, beside the
 * wrapper's address. Switching a setting on writes its data before its flag, while switching off a
 * filter or recording withdraws the flag first. Bodies with contacts are also listed here for the
 * recording code.
 */
#include "core/Logger.h"
#include "engine/Body/BodyLock.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicalWorldPimpl.h"

#include <cstdint>
#include <mutex>

namespace Quilex::Physics {
namespace {
// Stores a new flag byte and publishes it when it differs from the old one.
void StoreFlags(PhysicalWorld& world, PhysicsBody& body, uint8_t flags)
{
    // Publishing takes the body's write lock, so an unchanged byte ends here.
    if (flags == body.flags)
        return;

    body.flags = flags;
    world.UpdateBodyUserPointer(body);
}

// Marks a body whose list is in use; ContactValidation follows HasCollisionIgnores.
void MarkCollisionIgnores(PhysicalWorld& world, PhysicsBody& body)
{
    if ((body.flags & PhysicsBodyFlag::HasCollisionIgnores) != 0)
        return;

    StoreFlags(world, body, body.flags | PhysicsBodyFlag::HasCollisionIgnores | PhysicsBodyFlag::ContactValidation);
}

// Clears one of the two rule bits, and ContactValidation when the other rule is not in use.
uint8_t FlagsWithoutRule(uint8_t flags, uint8_t rule, uint8_t otherRule)
{
    // With ignores and a filter both in use, dropping the ignores leaves HasCollisionFilter and
    // ContactValidation set; dropping the filter afterwards clears both of them.
    flags &= static_cast<uint8_t>(~rule);
    if ((flags & otherRule) == 0)
        flags &= static_cast<uint8_t>(~PhysicsBodyFlag::ContactValidation);
    return flags;
}
} // namespace

void PhysicalWorld::UpdateBodyUserPointer(const PhysicsBody& body)
{
    JPH::BodyLockWrite lock(physicsSystem->GetBodyLockInterface(), body.id);
    if (!lock.Succeeded())
    {
        Logger::Get().Log(
            "Can't lock body for updating user pointer bits, the enabled / disabled feature won't apply on it",
            LogLevel::Error);
        return;
    }

    // The address has its low bits free, so both fit in one value: an address ending in 0x40 with
    // published bits 0x05 ends in 0x45. The lock is not recursive, so a caller must not already
    // hold this body's lock.
    lock.GetBody().SetUserData(reinterpret_cast<uintptr_t>(&body) | (body.flags & cPublishedFlagMask));
}

void PhysicalWorld::AddCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody, bool skipDuplicates)
{
    body.AddCollisionIgnore(ignoredBody, skipDuplicates);
    MarkCollisionIgnores(*this, body);
}

bool PhysicalWorld::RemoveCollisionIgnore(PhysicsBody& body, const PhysicsBody& ignoredBody)
{
    // The marking stays, also for an emptied list: an empty list rejects nothing, and
    // clearing the ignores is what drops it.
    return body.RemoveCollisionIgnore(ignoredBody);
}

// The body is marked whatever the count is, 0 included.
void PhysicalWorld::SetCollisionIgnores(PhysicsBody& body, PhysicsBody* const& ignoredBodies, int count)
{
    body.SetCollisionIgnores(ignoredBodies, count);
    MarkCollisionIgnores(*this, body);
}

void PhysicalWorld::SetSingleCollisionIgnore(PhysicsBody& body, const PhysicsBody& onlyIgnoredBody)
{
    body.SetSingleCollisionIgnore(onlyIgnoredBody);
    MarkCollisionIgnores(*this, body);
}

void PhysicalWorld::ClearCollisionIgnores(PhysicsBody& body)
{
    body.ClearCollisionIgnores();
    if ((body.flags & PhysicsBodyFlag::HasCollisionIgnores) == 0)
        return;

    StoreFlags(*this, body,
        FlagsWithoutRule(body.flags, PhysicsBodyFlag::HasCollisionIgnores, PhysicsBodyFlag::HasCollisionFilter));
}

void PhysicalWorld::SetCollisionDisabledState(PhysicsBody& body, bool disabled)
{
    if (body.collisionsDisabled == disabled)
        return;

    body.collisionsDisabled = disabled;
    const uint8_t otherFlags = body.flags & static_cast<uint8_t>(~PhysicsBodyFlag::CollisionsDisabled);
    StoreFlags(*this, body, disabled ? otherFlags | PhysicsBodyFlag::CollisionsDisabled : otherFlags);
}

void PhysicalWorld::AddCollisionFilter(PhysicsBody& body, CollisionFilterCallback callback)
{
    if (callback == nullptr)
    {
        Logger::Get().Log(
            "Collision filter callback set to null (use RemoveCollisionFilter to clear the value)", LogLevel::Error);
        body.collisionFilter = nullptr;
        Logger::Get().Log(
            "Trying to mark collision filter as enabled when the filter pointer is null", LogLevel::Error);
        return;
    }

    body.collisionFilter = callback;
    // Replacing a callback already in use ends here, because the user data carries just the flag
    // and not the callback.
    if ((body.flags & PhysicsBodyFlag::HasCollisionFilter) != 0)
        return;

    StoreFlags(*this, body, body.flags | PhysicsBodyFlag::HasCollisionFilter | PhysicsBodyFlag::ContactValidation);
}

void PhysicalWorld::DisableCollisionFilter(PhysicsBody& body)
{
    // The flag is withdrawn before the pointer is cleared, so that contact checks stop looking for
    // the filter while it still exists.
    if ((body.flags & PhysicsBodyFlag::HasCollisionFilter) != 0)
    {
        StoreFlags(*this, body,
            FlagsWithoutRule(body.flags, PhysicsBodyFlag::HasCollisionFilter, PhysicsBodyFlag::HasCollisionIgnores));
    }

    body.collisionFilter = nullptr;
}

int32_t* PhysicalWorld::EnableCollisionRecording(
    PhysicsBody& body, PhysicsCollision* collisionRecordingTarget, int maxRecordedCollisions)
{
    // Zero or a negative limit also stops a recording already running, flag first and target
    // second, as DisableCollisionRecording does.
    if (maxRecordedCollisions < 1)
    {
        Logger::Get().Log("Cannot start recording less than 1 collision", LogLevel::Error);
        StoreFlags(*this, body, body.flags & static_cast<uint8_t>(~PhysicsBodyFlag::RecordCollisions));
        body.ClearCollisionRecordingTarget();
        return nullptr;
    }

    body.SetCollisionRecordingTarget(collisionRecordingTarget, maxRecordedCollisions);
    if (body.collisionRecordingTarget == nullptr || body.maxCollisionsToRecord < 1)
        Logger::Get().Log("Enabling collision record flag without target", LogLevel::Error);

    StoreFlags(*this, body, body.flags | PhysicsBodyFlag::RecordCollisions);

    static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free,
        "the host reads the live count as a plain int32");
    // Points into the PhysicsBody itself, so it must not be used after that object is gone.
    // DetachBody sets this count back to 0.
    return reinterpret_cast<int32_t*>(&body.recordedCollisionCount);
}

void PhysicalWorld::DisableCollisionRecording(PhysicsBody& body)
{
    StoreFlags(*this, body, body.flags & static_cast<uint8_t>(~PhysicsBodyFlag::RecordCollisions));
    body.ClearCollisionRecordingTarget();
}

void PhysicalWorld::ReportBodyWithActiveCollisions(PhysicsBody& body)
{
    // Several collision jobs may report at once. Nothing here looks for duplicates, and
    // ForgetActiveCollisions removes one entry, so a body must be reported at most once per
    // recording period.
    std::lock_guard lock(pimpl->activeCollisionsLock);
    pimpl->bodiesWithActiveCollisions.push_back(&body);
}

} // namespace Quilex::Physics
