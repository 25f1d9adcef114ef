/*
 * Decides for Jolt which body pairs may touch, and copies the contacts of recording bodies into
 * arrays supplied by the host. Validation first looks at flag bits in the Jolt user data and turns
 * to the companions' filters and ignore lists only when one of those bits asks for it. Added and
 * persisted contacts share one path, which treats each body as a side of its own with its own
 * array. Physics jobs run this code at the same time, so a body's period number and record count
 * are atomic, and merging takes the body's lock.
 */
#include "world/ContactListener.h"

#include "shapes/SubShapeIndex.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Quilex::Physics {
namespace {
// A body's user data as records carry it: all 8 bytes once any were set, else zeros.
void CopyUserData(const PhysicsBody* body, uint8_t (&target)[8])
{
    if (body != nullptr && body->userDataLength > 0)
        std::memcpy(target, body->userData, sizeof(target));
    else
        std::memset(target, 0, sizeof(target));
}

// Reads only the Jolt body, so a flag that is not set costs no access to the companion.
bool HasFlag(const JPH::Body& body, uint8_t flag) { return (body.GetUserData() & flag) != 0; }

PhysicsBody* CompanionOf(const JPH::Body& body) { return PhysicsBody::FromUserData(body.GetUserData()); }

// The fields that name the two bodies, own first.
void NameBodies(PhysicsCollision& record, PhysicsBody& own, PhysicsBody* other)
{
    CopyUserData(&own, record.firstUserData);
    CopyUserData(other, record.secondUserData);
    record.firstBody = &own;
    record.secondBody = other;
}

// The rules of one body against the other: its filter first, then its ignore list.
bool AllowsContactWith(PhysicsBody& own, PhysicsBody* other, JPH::BodyID otherId)
{
    if (own.collisionFilter != nullptr)
    {
        // Validation has no manifold to describe, so these fields get fixed values. A penetration
        // of -1 cannot be mistaken for a recorded depth, which RecordContact makes non-negative.
        PhysicsCollision record{};
        NameBodies(record, own, other);
        record.firstSubShapeIndex = 0xFFFFFFFF;
        record.secondSubShapeIndex = 0xFFFFFFFF;
        record.penetrationAmount = -1.0f;
        record.justStarted = true;

        // A refusal ends the check here; a pair the filter lets through must still pass the ignore
        // list.
        if (!own.collisionFilter(record))
            return false;
    }

    const auto& ignores = own.collisionIgnores;
    return std::find(ignores.begin(), ignores.end(), otherId) == ignores.end();
}

// Puts the body on its world's list once per recording period.
void ReportOnce(PhysicsBody& own, int32_t recordStep)
{
    int32_t lastStep = own.lastRecordingStep.load();
    // Several jobs can arrive with contacts of the same body. The comparison turns away later
    // contacts of the period, and the exchange lets one competing job through: with 6 stored and
    // recordStep 7, one job stores 7 and reports, the others return.
    if (lastStep == recordStep || !own.lastRecordingStep.compare_exchange_strong(lastStep, recordStep))
        return;

    if (own.containedInWorld != nullptr)
        own.containedInWorld->ReportBodyWithActiveCollisions(own);
}

// One side of a contact: the recording body, the other body and each one's sub-shape.
struct RecordingSide
{
    const JPH::Body& ownBody;
    const JPH::Body& otherBody;
    JPH::SubShapeID ownSubShape;
    JPH::SubShapeID otherSubShape;
};

// Updates the first record of this period with the other body; false when there is none.
bool MergeIntoExistingRecord(PhysicsBody& own, PhysicsBody* other, float penetration, bool contactAdded)
{
    // AddRecord can raise the counter past the array size for a moment; the cap keeps the search
    // inside the array.
    const int32_t count = std::min(own.recordedCollisionCount.load(), own.maxCollisionsToRecord);
    for (int32_t index = 0; index < count; ++index)
    {
        PhysicsCollision& record = own.collisionRecordingTarget[index];
        // Bodies are matched without their sub-shapes, so a merged record keeps the sub-shape
        // indices of its first contact.
        if (record.secondBody != other)
            continue;

        // The deepest value wins: 0.01 followed by 0.03 gives 0.03. justStarted is set but not
        // cleared, so a contact that began in an earlier step of the call still shows as started.
        record.penetrationAmount = std::max(record.penetrationAmount, penetration);
        if (contactAdded)
            record.justStarted = true;
        return true;
    }

    return false;
}

void AddRecord(PhysicsBody& own, PhysicsBody* other, const RecordingSide& side, float penetration, bool contactAdded)
{
    // The atomic increment hands each job a different slot, even when no lock is held.
    const int32_t slot = own.recordedCollisionCount.fetch_add(1);
    if (slot >= own.maxCollisionsToRecord)
    {
        // With room for 4 records, the fifth contact gets slot 4, takes its increment back and is
        // dropped, which leaves the count at 4.
        own.recordedCollisionCount.fetch_sub(1);
        return;
    }

    PhysicsCollision& record = own.collisionRecordingTarget[slot];
    NameBodies(record, own, other);
    record.firstSubShapeIndex = ResolveTopLevelSubShapeId(side.ownBody.GetShape(), side.ownSubShape);
    record.secondSubShapeIndex = ResolveTopLevelSubShapeId(side.otherBody.GetShape(), side.otherSubShape);
    record.penetrationAmount = penetration;
    record.justStarted = contactAdded;
}

void RecordSide(const RecordingSide& side, float penetration, bool contactAdded, int32_t recordStep, bool merge)
{
    PhysicsBody& own = *CompanionOf(side.ownBody);
    PhysicsBody* other = CompanionOf(side.otherBody);

    ReportOnce(own, recordStep);

    // Recording switched on without an array: the body is listed but nothing is counted.
    if (own.collisionRecordingTarget == nullptr)
        return;

    if (!merge)
    {
        // No lock is needed: records are only written in such a step, each job to its own slot. A
        // pair that touches in several manifolds gets a record for each.
        AddRecord(own, other, side, penetration, contactAdded);
        return;
    }

    // Merging reads the records: other jobs must not be between reserving and filling one.
    std::lock_guard lock(own.recordingLock);
    // Search and add share one lock; otherwise two jobs could both miss the same other body and
    // write it twice.
    if (!MergeIntoExistingRecord(own, other, penetration, contactAdded))
        AddRecord(own, other, side, penetration, contactAdded);
}
} // namespace

JPH::ValidateResult ContactListener::OnContactValidate(
    const JPH::Body& body1, const JPH::Body& body2, JPH::RVec3, const JPH::CollideShapeResult&)
{
    constexpr auto cAccept = JPH::ValidateResult::AcceptAllContactsForThisBodyPair;
    constexpr auto cReject = JPH::ValidateResult::RejectAllContactsForThisBodyPair;

    // Combining both bodies' bits lets one test accept the pairs that have no rules at all. The
    // mask drops the address bits that share the user data.
    const uint64_t publishedBits = (body1.GetUserData() | body2.GetUserData()) & cPublishedFlagMask;
    if ((publishedBits & (PhysicsBodyFlag::ContactValidation | PhysicsBodyFlag::CollisionsDisabled)) == 0)
        return cAccept;

    // Tested before the rules below, so a pair with a disabled body does not reach a filter
    // callback.
    if ((publishedBits & PhysicsBodyFlag::CollisionsDisabled) != 0)
        return cReject;

    // Each body judges the other by its own rules, and one refusal is enough: when body1 refuses,
    // body2's filter is not asked.
    if (HasFlag(body1, PhysicsBodyFlag::ContactValidation) &&
        !AllowsContactWith(*CompanionOf(body1), CompanionOf(body2), body2.GetID()))
        return cReject;

    if (HasFlag(body2, PhysicsBodyFlag::ContactValidation) &&
        !AllowsContactWith(*CompanionOf(body2), CompanionOf(body1), body1.GetID()))
        return cReject;

    return cAccept;
}

void ContactListener::OnContactAdded(
    const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold, JPH::ContactSettings&)
{
    RecordContact(body1, body2, manifold, true);
}

void ContactListener::OnContactPersisted(
    const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold, JPH::ContactSettings&)
{
    RecordContact(body1, body2, manifold, false);
}

void ContactListener::OnContactRemoved(const JPH::SubShapeIDPair&) {}

void ContactListener::RecordContact(
    const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold, bool contactAdded) const
{
    const float penetration = std::fabs(manifold.mPenetrationDepth);

    if (HasFlag(body1, PhysicsBodyFlag::RecordCollisions))
        RecordSide({body1, body2, manifold.mSubShapeID1, manifold.mSubShapeID2}, penetration, contactAdded,
            currentRecordStep, mergeWithExistingRecords);

    // The sub-shape ids swap together with the bodies, so each body finds itself first in its
    // records. When both bodies record, the contact goes into both arrays.
    if (HasFlag(body2, PhysicsBodyFlag::RecordCollisions))
        RecordSide({body2, body1, manifold.mSubShapeID2, manifold.mSubShapeID1}, penetration, contactAdded,
            currentRecordStep, mergeWithExistingRecords);
}

} // namespace Quilex::Physics
