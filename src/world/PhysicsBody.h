#pragma once

#include "core/RefCounted.h"
#include "engine/Collision/BodyID.h"
#include "quilex_native.h"
#include "world/BodyControlState.h"
#include "world/SpinLock.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace JPH {
class Body;
}

namespace Quilex::Physics {

class PhysicalWorld;
class TrackedConstraint;

/// Bits of PhysicsBody::flags. The three lowest are published in the Jolt body's user
/// data beside the companion's address.
namespace PhysicsBodyFlag {
/// Contact validation consults the body's filter and ignore list; set while either is in use.
inline constexpr uint8_t ContactValidation = 0x01;
/// The contact listener writes collision records for the body.
inline constexpr uint8_t RecordCollisions = 0x02;
/// Every contact pair with the body is rejected.
inline constexpr uint8_t CollisionsDisabled = 0x04;
/// The ignore list is in use (not published).
inline constexpr uint8_t HasCollisionIgnores = 0x20;
/// The filter callback is in use (not published).
inline constexpr uint8_t HasCollisionFilter = 0x40;
} // namespace PhysicsBodyFlag

/// The low bits of a Jolt body's user data that carry companion flags.
inline constexpr uint64_t cPublishedFlagMask = 0x07;

/// The module's companion of one Jolt body, and the handle the host holds for it. Lives
/// in a 144-byte chunk of its class's pool; the Jolt body's user data holds its address.
/// The host uses it from one thread at a time while no step of its world runs; the contact
/// listener reads it from physics jobs.
class PhysicsBody final : public RefCountedWithRelease<PhysicsBody>
{
public:
    /// Bytes of each chunk of the companions' pool; a companion fills one exactly.
    static constexpr int cPoolChunkSize = 144;

    /// Writes its address into body's user data; the world's creators build it in a pool chunk.
    PhysicsBody(JPH::Body* body, JPH::BodyID id, void (*releaseFunction)(const PhysicsBody*));
    /// Logs an error while still in a world; deletes the control state and releases its
    /// constraints. The Jolt body is the world's to destroy.
    ~PhysicsBody() override;

    /// The companion of a Jolt body, from the body's user data; null when it names none.
    static PhysicsBody* FromUserData(uint64_t userData)
    {
        return reinterpret_cast<PhysicsBody*>(userData & ~cPublishedFlagMask);
    }

    /// Creates the control state (rotationRate 1, the rest zero) when there is none; true
    /// when it did. The world lists the body for its steps.
    bool EnableBodyControlIfNotAlready();
    /// Deletes the control state; true when there was one.
    bool DisableBodyControl();

    /// Records world once an add path has added the Jolt body, ending the detached and
    /// waiting states; a different world already recorded is logged and replaced.
    void MarkUsedInWorld(PhysicalWorld* world);
    /// Forgets the world once it destroyed the Jolt body; logged when none was recorded.
    void MarkRemovedFromWorld();

    /// Created through a world but not added to it yet: the world is recorded, the body
    /// is not in its simulation and the world holds no reference to it.
    void MarkCreatedWithoutAdding(PhysicalWorld* creator);
    /// Created without adding and not added since.
    bool IsWaitingForFirstAdd() const { return waitingForFirstAdd; }

    /// In the simulation of its recorded world (added and not detached).
    bool IsInWorld() const { return containedInWorld != nullptr && !detached && !waitingForFirstAdd; }

    /// Gives back one of the host's references. A body in no world that only its own waiting
    /// constraints still hold is unreachable then: they are taken off it, so that the body
    /// and they are freed instead of holding each other for ever.
    void ReleaseHostReference();

    /// Lists a constraint that joins this body; the entry holds a reference to it.
    void NotifyConstraintAdded(TrackedConstraint& constraint);
    /// Drops the last entry of constraint; logged when it is not listed.
    void NotifyConstraintRemoved(TrackedConstraint& constraint);

    /// Stores up to 8 host bytes for records and ray hits; more is refused (logged) and
    /// empties the data, as null data or a negative length do without a message.
    void SetUserData(const char* data, int32_t length);

    /// Appends other's id, unless listed already with skipDuplicates; true when appended.
    /// The ignore list alone; the world's operations keep the flags in step with it.
    bool AddCollisionIgnore(const PhysicsBody& other, bool skipDuplicates);
    /// Erases the first entry of other; false when there is none.
    bool RemoveCollisionIgnore(const PhysicsBody& other);
    /// Replaces the list with the one body that ignoredBodies refers to; a count above 1 is
    /// logged, a count below 1 empties the list.
    void SetCollisionIgnores(PhysicsBody* const& ignoredBodies, int count);
    /// Replaces the list with other alone.
    void SetSingleCollisionIgnore(const PhysicsBody& other);
    /// Empties the ignore list.
    void ClearCollisionIgnores();

    /// Sets the host array of maxRecordedCollisions records and resets the count; a null array
    /// with room, or an array without room, is logged.
    void SetCollisionRecordingTarget(PhysicsCollision* target, int maxRecordedCollisions);
    /// Forgets the host array and resets the count; logged while RecordCollisions is still set.
    void ClearCollisionRecordingTarget();

    /// Host bytes copied into collision records and ray hits; userDataLength of them are set.
    uint8_t userData[8] = {};
    /// Ids of the bodies whose contacts with this body are rejected.
    std::vector<JPH::BodyID> collisionIgnores;
    /// Host array that receives this body's collision records, owned by the host; may be null.
    PhysicsCollision* collisionRecordingTarget = nullptr;
    /// The tracked constraints that join this body; each entry holds one reference.
    std::vector<boost::intrusive_ptr<TrackedConstraint>> constraintsThisIsPartOf;
    /// The Jolt body's id: the key of every per-body operation of the world.
    JPH::BodyID id;
    /// Body control's values; null while body control is off.
    std::unique_ptr<BodyControlState> bodyControlState;
    /// The world that holds the body (no reference): set when created or added, kept while
    /// detached, cleared when the world destroys it.
    PhysicalWorld* containedInWorld = nullptr;
    /// Host callback asked in contact validation, on physics job threads; null for none.
    CollisionFilterCallback collisionFilter = nullptr;
    /// Number of valid bytes at the start of userData, 0 to 8.
    int32_t userDataLength = 0;
    /// Capacity of collisionRecordingTarget, in records.
    int32_t maxCollisionsToRecord = 0;
    /// Records reserved in the current recording period; the host reads it as a plain int32
    /// through the pointer that enabling recording returns.
    std::atomic<int32_t> recordedCollisionCount{0};
    /// Recording period in which the body last reported itself to its world; -1 for never.
    std::atomic<int32_t> lastRecordingStep{-1};
    /// PhysicsBodyFlag bits; the three low ones are published through the world.
    uint8_t flags = 0;
    /// Out of the simulation and kept for adding back.
    bool detached = false;
    /// Awake state, kept current by the activation listener; nothing in the module reads it.
    bool active = true;
    /// Mirror of PhysicsBodyFlag::CollisionsDisabled, by which the world sees a change.
    bool collisionsDisabled = false;
    /// Serialises this body's recording in the steps that merge records, so that a merge
    /// never reads a slot that another collision job has reserved and not filled yet.
    SpinLock recordingLock;

private:
    /// References to this body held by its constraints when every one of them waits in no
    /// physics system and is held by this body's list alone; -1 otherwise.
    int64_t ReferencesFromOwnWaitingConstraints() const;
    void DetachWaitingConstraints();

    bool waitingForFirstAdd = false;
};

static_assert(sizeof(PhysicsBody) == PhysicsBody::cPoolChunkSize, "PhysicsBody fills exactly one pool chunk");

} // namespace Quilex::Physics
