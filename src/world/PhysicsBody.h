#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "core/RefCounted.h"
#include "engine/Body/BodyID.h"
#include "quilex_native.h"
#include "world/BodyControlState.h"
#include "world/SpinLock.h"

namespace JPH
{
class Body;
}

namespace Quilex::Physics
{

class PhysicalWorld;
class TrackedConstraint;

// Bits of PhysicsBody::flags. The three lowest are published in the Jolt body's user
// data beside the companion's address.
namespace PhysicsBodyFlag
{
inline constexpr uint8_t ContactValidation = 0x01;
inline constexpr uint8_t RecordCollisions = 0x02;
inline constexpr uint8_t CollisionsDisabled = 0x04;
inline constexpr uint8_t HasCollisionIgnores = 0x20;
inline constexpr uint8_t HasCollisionFilter = 0x40;
} // namespace PhysicsBodyFlag

// The low bits of a Jolt body's user data that carry companion flags.
inline constexpr uint64_t cPublishedFlagMask = 0x07;

// The module's companion of one Jolt body, and the handle the host holds for it. Lives
// in a 144-byte chunk of its class's pool; the Jolt body's user data holds its address.
class PhysicsBody final : public RefCountedWithRelease<PhysicsBody>
{
public:
    static constexpr int cPoolChunkSize = 144;

    PhysicsBody(JPH::Body* body, JPH::BodyID id, void (*releaseFunction)(const PhysicsBody*));
    ~PhysicsBody() override;

    // The companion of a Jolt body, from the body's user data; null when it names none.
    static PhysicsBody* FromUserData(uint64_t userData)
    {
        return reinterpret_cast<PhysicsBody*>(userData & ~cPublishedFlagMask);
    }

    bool EnableBodyControlIfNotAlready();
    bool DisableBodyControl();

    void MarkUsedInWorld(PhysicalWorld* world);
    void MarkRemovedFromWorld();

    // Created through a world but not added to it yet: the world is recorded, the body
    // is not in its simulation and the world holds no reference to it.
    void MarkCreatedWithoutAdding(PhysicalWorld* creator);
    bool IsWaitingForFirstAdd() const { return waitingForFirstAdd; }

    // In the simulation of its recorded world (added and not detached).
    bool IsInWorld() const { return containedInWorld != nullptr && !detached && !waitingForFirstAdd; }

    // Gives back one of the host's references. A body in no world that only its own waiting
    // constraints still hold is unreachable then: they are taken off it, so that the body
    // and they are freed instead of holding each other for ever.
    void ReleaseHostReference();

    void NotifyConstraintAdded(TrackedConstraint& constraint);
    void NotifyConstraintRemoved(TrackedConstraint& constraint);

    void SetUserData(const char* data, int32_t length);

    // The ignore list alone; the world's operations keep the flags in step with it.
    bool AddCollisionIgnore(const PhysicsBody& other, bool skipDuplicates);
    bool RemoveCollisionIgnore(const PhysicsBody& other);
    void SetCollisionIgnores(PhysicsBody* const& ignoredBodies, int count);
    void SetSingleCollisionIgnore(const PhysicsBody& other);
    void ClearCollisionIgnores();

    // The host array that receives this body's collision records; both reset the count.
    void SetCollisionRecordingTarget(PhysicsCollision* target, int maxRecordedCollisions);
    void ClearCollisionRecordingTarget();

    uint8_t userData[8] = {};
    std::vector<JPH::BodyID> collisionIgnores;
    PhysicsCollision* collisionRecordingTarget = nullptr;
    std::vector<boost::intrusive_ptr<TrackedConstraint>> constraintsThisIsPartOf;
    JPH::BodyID id;
    std::unique_ptr<BodyControlState> bodyControlState;
    PhysicalWorld* containedInWorld = nullptr;
    CollisionFilterCallback collisionFilter = nullptr;
    int32_t userDataLength = 0;
    int32_t maxCollisionsToRecord = 0;
    std::atomic<int32_t> recordedCollisionCount{0};
    std::atomic<int32_t> lastRecordingStep{-1};
    uint8_t flags = 0;
    bool detached = false;
    bool active = true;
    bool collisionsDisabled = false;
    // Serialises this body's recording in the steps that merge records, so that a merge
    // never reads a slot that another collision job has reserved and not filled yet.
    SpinLock recordingLock;

private:
    // References to this body held by its constraints when every one of them waits in no
    // physics system and is held by this body's list alone; -1 otherwise.
    int64_t ReferencesFromOwnWaitingConstraints() const;
    void DetachWaitingConstraints();

    bool waitingForFirstAdd = false;
};

static_assert(sizeof(PhysicsBody) == PhysicsBody::cPoolChunkSize, "PhysicsBody fills exactly one pool chunk");

} // namespace Quilex::Physics
