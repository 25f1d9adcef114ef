/*
 * Keeps the module's state beside one Jolt body: its world, constraints, ignore list, recording
 * target and user data. The constructor ties the two together through the Jolt body's user data,
 * and the Mark methods then move the companion between waiting, added and removed. Constraints and
 * bodies hold references to each other, so ReleaseHostReference looks for a body that only its own
 * waiting constraints keep alive and breaks that ring before it gives the reference back.
 */
#include "world/PhysicsBody.h"

#include "core/Logger.h"
#include "engine/Body/Body.h"
#include "world/TrackedConstraint.h"

#include <algorithm>
#include <cstring>

namespace Quilex::Physics {

PhysicsBody::PhysicsBody(JPH::Body* body, JPH::BodyID bodyId, void (*releaseFunction)(const PhysicsBody*))
    : RefCountedWithRelease<PhysicsBody>(releaseFunction), id(bodyId)
{
    // FromUserData masks the low three bits away, so the address must have them clear.
    body->SetUserData(reinterpret_cast<uintptr_t>(this));
}

PhysicsBody::~PhysicsBody()
{
    // A body that waits for its first add has a world recorded but is not in its simulation, so
    // deleting it is no error; a detached one still counts as contained.
    if (containedInWorld != nullptr && !waitingForFirstAdd)
    {
        Logger::Get().Log(
            "PhysicsBody deleted while it is still in the world, this is going to cause memory corruption!",
            LogLevel::Error);
    }

    bodyControlState.reset();

    // Taken out first so that a constraint released here finds the list already empty.
    auto constraints = std::move(constraintsThisIsPartOf);
    for (auto& constraint : constraints)
        constraint.reset();
}

bool PhysicsBody::EnableBodyControlIfNotAlready()
{
    // A second enable leaves the present control values as they are.
    if (bodyControlState)
        return false;

    bodyControlState = std::make_unique<BodyControlState>();
    return true;
}

bool PhysicsBody::DisableBodyControl()
{
    if (!bodyControlState)
        return false;

    bodyControlState.reset();
    return true;
}

void PhysicsBody::MarkUsedInWorld(PhysicalWorld* world)
{
    if (world != containedInWorld)
    {
        if (containedInWorld != nullptr)
            Logger::Get().Log("PhysicsBody marked used when already in use by different world", LogLevel::Error);

        containedInWorld = world;
    }

    detached = false;
    waitingForFirstAdd = false;
}

void PhysicsBody::MarkRemovedFromWorld()
{
    if (containedInWorld == nullptr)
    {
        Logger::Get().Log(
            "PhysicsBody marked removed from world when it wasn't used in the first place", LogLevel::Error);
    }

    containedInWorld = nullptr;
}

void PhysicsBody::MarkCreatedWithoutAdding(PhysicalWorld* creator)
{
    // With the creator recorded, a later first add through the same world passes MarkUsedInWorld
    // without its different-world error.
    containedInWorld = creator;
    waitingForFirstAdd = true;
}

void PhysicsBody::ReleaseHostReference()
{
    // The host's own reference is discounted. A body with one waiting constraint to the world has
    // a count of 2, and 2 - 1 equals the 1 reference that constraint holds, so it is detached; one
    // more holder gives 3 - 1 = 2 and leaves everything in place.
    if (!IsInWorld() && !constraintsThisIsPartOf.empty() && GetRefCount() - 1 == ReferencesFromOwnWaitingConstraints())
        DetachWaitingConstraints();

    // Comes last: the host's reference keeps this body alive while the detached holders drop
    // theirs, and the body may be gone afterwards.
    intrusive_ptr_release(this);
}

int64_t PhysicsBody::ReferencesFromOwnWaitingConstraints() const
{
    int64_t references = 0;
    for (const auto& constraint : constraintsThisIsPartOf)
    {
        const auto entries = std::count(constraintsThisIsPartOf.begin(), constraintsThisIsPartOf.end(), constraint);
        // The -1 cannot match the caller's count, which is at least 0. A constraint shared with
        // another body is listed there too, so its count of 2 differs from the 1 entry here.
        if (constraint->containedInWorld != nullptr || constraint->GetRefCount() != entries)
            return -1;

        references += (constraint->firstBody.get() == this ? 1 : 0) + (constraint->secondBody.get() == this ? 1 : 0);
    }
    return references;
}

void PhysicsBody::DetachWaitingConstraints()
{
    // The copy keeps each holder alive until it is off this body's list.
    const auto constraints = constraintsThisIsPartOf;
    for (const auto& constraint : constraints)
    {
        if (constraint->attachedToBodies)
            constraint->DetachFromBodies();
    }
}

void PhysicsBody::NotifyConstraintAdded(TrackedConstraint& constraint)
{
    constraintsThisIsPartOf.emplace_back(&constraint);
}

void PhysicsBody::NotifyConstraintRemoved(TrackedConstraint& constraint)
{
    const auto found = std::find_if(constraintsThisIsPartOf.rbegin(), constraintsThisIsPartOf.rend(),
        [&constraint](const auto& entry) { return entry.get() == &constraint; });

    if (found == constraintsThisIsPartOf.rend())
    {
        Logger::Get().Log("PhysicsBody notified of removed constraint that this wasn't a part of", LogLevel::Error);
        return;
    }

    // The base of a reverse iterator lies one element further on, so next is needed to reach the
    // found entry: for the last of 3 entries this erases index 2.
    constraintsThisIsPartOf.erase(std::next(found).base());
}

void PhysicsBody::SetUserData(const char* data, int32_t length)
{
    if (length > static_cast<int32_t>(sizeof(userData)))
    {
        Logger::Get().Log("Physics body has too long user data", LogLevel::Error);
        userDataLength = 0;
        Logger::Get().Log(
            "PhysicsBodySetUserData: called with wrong data length, cannot store the data", LogLevel::Error);
        return;
    }

    // A negative length stores nothing, like a null pointer.
    if (data == nullptr || length < 0)
    {
        userDataLength = 0;
        return;
    }

    std::memcpy(userData, data, static_cast<size_t>(length));
    // Bytes past length keep older content: 3 bytes stored after 8 leave bytes 3 to 7 unchanged,
    // so readers must go by userDataLength.
    userDataLength = length;
}

bool PhysicsBody::AddCollisionIgnore(const PhysicsBody& other, bool skipDuplicates)
{
    if (skipDuplicates &&
        std::find(collisionIgnores.begin(), collisionIgnores.end(), other.id) != collisionIgnores.end())
        return false;

    collisionIgnores.push_back(other.id);
    return true;
}

bool PhysicsBody::RemoveCollisionIgnore(const PhysicsBody& other)
{
    const auto found = std::find(collisionIgnores.begin(), collisionIgnores.end(), other.id);
    if (found == collisionIgnores.end())
        return false;

    collisionIgnores.erase(found);
    return true;
}

void PhysicsBody::SetCollisionIgnores(PhysicsBody* const& ignoredBodies, int count)
{
    collisionIgnores.clear();
    if (count < 1)
        return;

    // The host hands over one body handle, so there is nothing to read for a second body.
    if (count > 1)
        Logger::Get().Log(
            "Only one body can be given as collision ignores, the further bodies are not read", LogLevel::Error);

    collisionIgnores.push_back(ignoredBodies->id);
}

void PhysicsBody::SetSingleCollisionIgnore(const PhysicsBody& other)
{
    // Clearing keeps the capacity, so repeated calls reuse the storage.
    collisionIgnores.clear();
    if (collisionIgnores.capacity() == 0)
        collisionIgnores.reserve(1);

    collisionIgnores.push_back(other.id);
}

void PhysicsBody::ClearCollisionIgnores() { collisionIgnores.clear(); }

void PhysicsBody::SetCollisionRecordingTarget(PhysicsCollision* target, int maxRecordedCollisions)
{
    collisionRecordingTarget = target;
    maxCollisionsToRecord = maxRecordedCollisions;
    recordedCollisionCount.exchange(0);

    // Both mismatches are only reported; the values stay stored as given.
    if (collisionRecordingTarget == nullptr && maxRecordedCollisions >= 1)
        Logger::Get().Log("Collision recording will record into null pointer", LogLevel::Error);

    if (collisionRecordingTarget != nullptr && maxRecordedCollisions < 1)
        Logger::Get().Log("Collision recording count is less than one, nothing will be recorded", LogLevel::Warning);
}

void PhysicsBody::ClearCollisionRecordingTarget()
{
    collisionRecordingTarget = nullptr;
    maxCollisionsToRecord = 0;
    recordedCollisionCount.exchange(0);

    // RecordCollisions has to be cleared before this call to avoid the error.
    if ((flags & PhysicsBodyFlag::RecordCollisions) != 0)
        Logger::Get().Log("Collision recording was cleared while flag is still active", LogLevel::Error);
}

} // namespace Quilex::Physics
