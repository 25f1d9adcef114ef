#include "engine/Physics/ContactEvents.h"

#include "engine/Body/Body.h"
#include "engine/Body/BodyAccess.h"
#include "engine/Body/BodyManager.h"
#include "engine/Bullet/BulletAllocator.h"
#include "engine/Bullet/Conversions.h"
#include "engine/Core/PhaseRunner.h"
#include "engine/Physics/ContactListener.h"
#include "engine/Physics/TrackedManifold.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace JPH {

namespace {

// Fewest keys worth a sorting job of their own.
constexpr size_t cMinKeysPerJob = 1024;

uint64 PairKey(const BodyID& inBody1, const BodyID& inBody2)
{
    return (uint64(inBody1.GetIndexAndSequenceNumber()) << 32) | inBody2.GetIndexAndSequenceNumber();
}

// A body pair's key whatever the order of its bodies.
uint64 UnorderedPairKey(const BodyID& inA, const BodyID& inB)
{
    return inA < inB ? PairKey(inA, inB) : PairKey(inB, inA);
}

BodyID IdOfProxy(const btBroadphaseProxy* inProxy)
{
    const auto* object = static_cast<const btCollisionObject*>(inProxy->m_clientObject);
    const Body* body = object != nullptr ? static_cast<const Body*>(object->getUserPointer()) : nullptr;
    return body != nullptr ? body->GetID() : BodyID();
}

// The order in which the listener sees two bodies: the higher motion type first, of two
// bodies of one motion type the lower id first.
bool ComesFirst(const Body& inA, const Body& inB)
{
    if (inA.GetMotionType() != inB.GetMotionType())
        return inA.GetMotionType() > inB.GetMotionType();
    return inA.GetID() < inB.GetID();
}

SubShapeID SubShapeOf(const Body& inBody, int inPartId, int inIndex)
{
    const Shape& shape = *inBody.GetShape();
    if (shape.GetType() == EShapeType::Mesh)
        return shape.GetSubShapeIDOfBulletTriangle(inPartId, inIndex);
    return shape.GetSubShapeIDOfBulletChild(inIndex);
}

ContactGroup& AddGroup(std::vector<ContactGroup>& ioGroups, const SubShapeID& inSubShapeID1,
    const SubShapeID& inSubShapeID2, RVec3 inBaseOffset)
{
    ContactGroup& group = ioGroups.emplace_back();
    group.mSubShapeID1 = inSubShapeID1;
    group.mSubShapeID2 = inSubShapeID2;
    group.mManifold.mBaseOffset = inBaseOffset;
    group.mManifold.mSubShapeID1 = inSubShapeID1;
    group.mManifold.mSubShapeID2 = inSubShapeID2;
    group.mManifold.mPenetrationDepth = -std::numeric_limits<float>::max();
    return group;
}

// Lists the points of a pair's manifolds that count, each with the sub-shape pair it joins, in
// the order of the sub-shape pairs and, within one, of the manifolds and their points.
void ListPoints(const Body& inBody1, const Body& inBody2, const btManifoldArray& inManifolds,
    std::vector<NarrowPhaseContext::GroupedPoint>& outPoints)
{
    outPoints.clear();
    // A sensor only counts points where the shapes really overlap.
    const bool onlyTouching = inBody1.IsSensor() || inBody2.IsSensor();
    for (int m = 0; m < inManifolds.size(); ++m)
    {
        const btPersistentManifold* manifold = inManifolds[m];
        // Bullet's body 0 holds point A.
        const bool body1IsB = manifold->getBody0() != &BodyAccess::RigidBodyOf(inBody1);
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            if (onlyTouching && point.getDistance() > 0)
                continue;
            const SubShapeID subShape1 = body1IsB ? SubShapeOf(inBody1, point.m_partId1, point.m_index1)
                                                  : SubShapeOf(inBody1, point.m_partId0, point.m_index0);
            const SubShapeID subShape2 = body1IsB ? SubShapeOf(inBody2, point.m_partId0, point.m_index0)
                                                  : SubShapeOf(inBody2, point.m_partId1, point.m_index1);
            outPoints.push_back({subShape1, subShape2, m, i});
        }
    }
    const auto less = [](const NarrowPhaseContext::GroupedPoint& inA, const NarrowPhaseContext::GroupedPoint& inB) {
        return std::make_tuple(inA.mSubShapeID1.GetValue(), inA.mSubShapeID2.GetValue(), inA.mManifold, inA.mIndex) <
            std::make_tuple(inB.mSubShapeID1.GetValue(), inB.mSubShapeID2.GetValue(), inB.mManifold, inB.mIndex);
    };
    // A compound's child manifolds mostly come in child order already.
    if (!std::is_sorted(outPoints.begin(), outPoints.end(), less))
        std::sort(outPoints.begin(), outPoints.end(), less);
}

// Collects the points of a pair's manifolds into groups by sub-shape pair, in body 1 / body 2
// terms, ordered by sub-shape pair.
void GroupPoints(const Body& inBody1, const Body& inBody2, NarrowPhaseContext& ioContext)
{
    std::vector<ContactGroup>& groups = ioContext.mGroups;
    groups.clear();
    ListPoints(inBody1, inBody2, ioContext.mManifolds, ioContext.mPoints);
    const RVec3 baseOffset = inBody1.GetCenterOfMassPosition();
    ContactGroup* group = nullptr;
    for (const NarrowPhaseContext::GroupedPoint& grouped : ioContext.mPoints)
    {
        if (group == nullptr || !(group->mSubShapeID1 == grouped.mSubShapeID1) ||
            !(group->mSubShapeID2 == grouped.mSubShapeID2))
            group = &AddGroup(groups, grouped.mSubShapeID1, grouped.mSubShapeID2, baseOffset);
        btPersistentManifold* manifold = ioContext.mManifolds[grouped.mManifold];
        const btManifoldPoint& point = manifold->getContactPoint(grouped.mIndex);
        // The normal points from Bullet's body 1 towards its body 0.
        const bool body1IsB = manifold->getBody0() != &BodyAccess::RigidBodyOf(inBody1);
        const btVector3& on1 = body1IsB ? point.m_positionWorldOnB : point.m_positionWorldOnA;
        const btVector3& on2 = body1IsB ? point.m_positionWorldOnA : point.m_positionWorldOnB;
        ContactManifold& contact = group->mManifold;
        contact.mRelativeContactPointsOn1.push_back(Vec3(ToDVec3(on1) - baseOffset));
        contact.mRelativeContactPointsOn2.push_back(Vec3(ToDVec3(on2) - baseOffset));
        const float depth = float(-point.getDistance());
        if (depth > contact.mPenetrationDepth)
        {
            contact.mPenetrationDepth = depth;
            contact.mWorldSpaceNormal = ToVec3(body1IsB ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        }
        if (group->mNumPoints < ContactGroup::cMaxPointRefs)
            group->mPoints[group->mNumPoints++] = {manifold, grouped.mIndex};
    }
}

CollideShapeResult ResultOf(const ContactGroup& inGroup, const Body& inBody2)
{
    const ContactManifold& contact = inGroup.mManifold;
    // The deepest point stands for the group.
    uint deepest = 0;
    float deepestAlongNormal = std::numeric_limits<float>::max();
    for (uint i = 0; i < contact.mRelativeContactPointsOn1.size(); ++i)
    {
        const float separation = (contact.mRelativeContactPointsOn2[i] - contact.mRelativeContactPointsOn1[i])
                                     .Dot(contact.mWorldSpaceNormal);
        if (separation < deepestAlongNormal)
        {
            deepestAlongNormal = separation;
            deepest = i;
        }
    }
    return CollideShapeResult(contact.mRelativeContactPointsOn1[deepest], contact.mRelativeContactPointsOn2[deepest],
        contact.mWorldSpaceNormal * contact.mPenetrationDepth, contact.mPenetrationDepth, contact.mSubShapeID1,
        contact.mSubShapeID2, inBody2.GetID());
}

// Asks the listener about the groups; false when it rejects the whole pair.
bool Validate(
    ContactListener& inListener, const Body& inBody1, const Body& inBody2, std::vector<ContactGroup>& ioGroups)
{
    for (ContactGroup& group : ioGroups)
    {
        const ValidateResult result =
            inListener.OnContactValidate(inBody1, inBody2, group.mManifold.mBaseOffset, ResultOf(group, inBody2));
        if (result == ValidateResult::RejectAllContactsForThisBodyPair)
            return false;
        if (result == ValidateResult::AcceptAllContactsForThisBodyPair)
            return true;
        group.mValidateResult = result;
    }
    return true;
}

// Takes the points of rejected groups out of their manifolds.
void RemoveRejectedPoints(std::vector<ContactGroup>& ioGroups)
{
    std::vector<ContactGroup::PointRef> rejected;
    for (const ContactGroup& group : ioGroups)
        if (group.mValidateResult == ValidateResult::RejectContact)
            rejected.insert(rejected.end(), group.mPoints, group.mPoints + group.mNumPoints);
    // Highest index first, so that the indexes still to remove stay valid.
    std::sort(
        rejected.begin(), rejected.end(), [](const ContactGroup::PointRef& inA, const ContactGroup::PointRef& inB) {
            return inA.mManifold != inB.mManifold ? inA.mManifold < inB.mManifold : inA.mIndex > inB.mIndex;
        });
    for (const ContactGroup::PointRef& point : rejected)
        TrackedManifold::Of(point.mManifold).RemovePoint(point.mIndex);
}

// The manifolds that hold points of a group, each once (a group's points lie in one manifold
// but for the odd shape).
template <class Function>
void ForEachManifoldOf(const ContactGroup& inGroup, const Function& inFunction)
{
    for (int i = 0; i < inGroup.mNumPoints; ++i)
    {
        btPersistentManifold* manifold = inGroup.mPoints[i].mManifold;
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = inGroup.mPoints[j].mManifold == manifold;
        if (!seen)
            inFunction(TrackedManifold::Of(manifold));
    }
}

// Marks each manifold of the pair with the sub-shape pairs its points gave the listener.
void MarkReportedKeys(const btManifoldArray& inManifolds, const std::vector<ContactGroup>& inGroups,
    const BodyID& inBody1, const BodyID& inBody2)
{
    for (int m = 0; m < inManifolds.size(); ++m)
        TrackedManifold::Of(inManifolds[m]).ClearReportedKeys();
    for (const ContactGroup& group : inGroups)
    {
        if (group.mValidateResult == ValidateResult::RejectContact)
            continue;
        const SubShapeIDPair key(inBody1, group.mSubShapeID1, inBody2, group.mSubShapeID2);
        ForEachManifoldOf(group, [&key](TrackedManifold& ioManifold) { ioManifold.AddReportedKey(key); });
    }
}

} // namespace

bool ContactEvents::TouchedBefore(const ContactGroup& inGroup, const SubShapeIDPair& inKey) const
{
    // A group with all its point slots taken may have points in manifolds it does not list.
    bool known = inGroup.mNumPoints < ContactGroup::cMaxPointRefs;
    bool reported = false;
    ForEachManifoldOf(inGroup, [&](const TrackedManifold& inManifold) {
        known = known && inManifold.KnowsReportedKeys();
        reported = reported || (inManifold.KnowsReportedKeys() && inManifold.HasReported(inKey));
    });
    if (reported || known)
        return reported;
    return std::binary_search(mPreviousKeys.begin(), mPreviousKeys.end(), inKey);
}

void ContactEvents::OnPairProcessed(
    ContactListener* inListener, Body& inBody0, Body& inBody1, NarrowPhaseContext& ioContext) const
{
    Body& body1 = ComesFirst(inBody0, inBody1) ? inBody0 : inBody1;
    Body& body2 = &body1 == &inBody0 ? inBody1 : inBody0;
    ioContext.mProcessedPairs.push_back(PairKey(body1.GetID(), body2.GetID()));

    GroupPoints(body1, body2, ioContext);
    std::vector<ContactGroup>& groups = ioContext.mGroups;
    if (inListener != nullptr && !groups.empty() && !Validate(*inListener, body1, body2, groups))
    {
        for (int m = 0; m < ioContext.mManifolds.size(); ++m)
            TrackedManifold::Of(ioContext.mManifolds[m]).ClearPoints();
        groups.clear();
    }

    bool anyRejected = false;
    for (ContactGroup& group : groups)
    {
        if (group.mValidateResult == ValidateResult::RejectContact)
        {
            anyRejected = true;
            continue;
        }
        const SubShapeIDPair key(body1.GetID(), group.mSubShapeID1, body2.GetID(), group.mSubShapeID2);
        ioContext.mKeys.push_back(key);
        if (inListener == nullptr)
            continue;
        ContactSettings settings;
        settings.mCombinedFriction = std::sqrt(body1.GetFriction() * body2.GetFriction());
        settings.mCombinedRestitution = std::max(body1.GetRestitution(), body2.GetRestitution());
        settings.mIsSensor = body1.IsSensor() || body2.IsSensor();
        if (TouchedBefore(group, key))
            inListener->OnContactPersisted(body1, body2, group.mManifold, settings);
        else
            inListener->OnContactAdded(body1, body2, group.mManifold, settings);
        for (int i = 0; i < group.mNumPoints; ++i)
        {
            btManifoldPoint& point = group.mPoints[i].mManifold->getContactPoint(group.mPoints[i].mIndex);
            point.m_combinedFriction = settings.mCombinedFriction;
            point.m_combinedRestitution = settings.mCombinedRestitution;
        }
    }
    MarkReportedKeys(ioContext.mManifolds, groups, body1.GetID(), body2.GetID());
    if (anyRejected)
        RemoveRejectedPoints(groups);
}

void ContactEvents::AddSkippedPair(
    const Body& inBody0, const Body& inBody1, btCollisionAlgorithm* inAlgorithm, NarrowPhaseContext& ioContext)
{
    const bool firstIs0 = ComesFirst(inBody0, inBody1);
    ioContext.mProcessedPairs.push_back(
        firstIs0 ? PairKey(inBody0.GetID(), inBody1.GetID()) : PairKey(inBody1.GetID(), inBody0.GetID()));
    if (inAlgorithm == nullptr)
        return;
    ioContext.mManifolds.resize(0);
    inAlgorithm->getAllContactManifolds(ioContext.mManifolds);
    for (int m = 0; m < ioContext.mManifolds.size(); ++m)
        TrackedManifold::Of(ioContext.mManifolds[m]).ClearReportedKeys();
}

btBroadphasePair* ContactEvents::addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) { return nullptr; }

void* ContactEvents::removeOverlappingPair(btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1, btDispatcher*)
{
    try
    {
        mDroppedPairs.push_back(UnorderedPairKey(IdOfProxy(inProxy0), IdOfProxy(inProxy1)));
    }
    catch (...)
    {
        // The pair cache calls this halfway through removing the pair.
        BulletAllocator::CountFailure();
        throw;
    }
    return nullptr;
}

// The pair cache reports each pair of the proxy through removeOverlappingPair.
void ContactEvents::removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) {}

void ContactEvents::GatherKeys(const std::vector<NarrowPhaseContext>& inContexts, PhaseRunner& ioRunner)
{
    size_t numKeys = 0, numPairs = 0;
    for (const NarrowPhaseContext& context : inContexts)
    {
        numKeys += context.mKeys.size();
        numPairs += context.mProcessedPairs.size();
    }
    mCurrentKeys.resize(numKeys);
    mProcessedPairs.resize(numPairs);
    ioRunner.RunParallel("GatherContactKeys", int(inContexts.size()), [&](int inContext) {
        size_t keyOffset = 0, pairOffset = 0;
        for (int c = 0; c < inContext; ++c)
        {
            keyOffset += inContexts[size_t(c)].mKeys.size();
            pairOffset += inContexts[size_t(c)].mProcessedPairs.size();
        }
        const NarrowPhaseContext& context = inContexts[size_t(inContext)];
        std::copy(context.mKeys.begin(), context.mKeys.end(), mCurrentKeys.begin() + std::ptrdiff_t(keyOffset));
        std::copy(context.mProcessedPairs.begin(), context.mProcessedPairs.end(),
            mProcessedPairs.begin() + std::ptrdiff_t(pairOffset));
    });
    // Both lists hold each entry once: a stable sort gives the one order there is.
    ioRunner.StableSort("SortContactKeys", mCurrentKeys.begin(), mCurrentKeys.end(), cMinKeysPerJob);
    ioRunner.StableSort("SortProcessedPairs", mProcessedPairs.begin(), mProcessedPairs.end(), cMinKeysPerJob);
}

bool ContactEvents::StillTouches(
    const SubShapeIDPair& inKey, const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache) const
{
    const uint64 pairKey = PairKey(inKey.GetBody1ID(), inKey.GetBody2ID());
    if (std::binary_search(mProcessedPairs.begin(), mProcessedPairs.end(), pairKey))
        return false;
    // Not looked at this step: both bodies rest, and their contacts stay as long as the bodies
    // are still in the simulation together. A pair the broad phase never dropped is still
    // there; one it dropped may have come back.
    if (!std::binary_search(
            mDroppedPairs.begin(), mDroppedPairs.end(), UnorderedPairKey(inKey.GetBody1ID(), inKey.GetBody2ID())))
        return true;
    const Body* body1 = inBodyManager.TryGetBody(inKey.GetBody1ID());
    const Body* body2 = inBodyManager.TryGetBody(inKey.GetBody2ID());
    return body1 != nullptr && body2 != nullptr && body1->IsInBroadPhase() && body2->IsInBroadPhase() &&
        inPairCache.findPair(BodyAccess::RigidBodyOf(*body1).getBroadphaseHandle(),
            BodyAccess::RigidBodyOf(*body2).getBroadphaseHandle()) != nullptr;
}

void ContactEvents::FindEndedContacts(size_t inBegin, size_t inEnd, size_t inCurrentBegin, size_t inCurrentEnd,
    const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache, EndedContacts& outResult) const
{
    outResult.mKeys.clear();
    outResult.mEnded.clear();
    // Both key lists are sorted: one walk finds the previous keys that still touch and merges
    // those kept without a look into the step's keys.
    size_t current = inCurrentBegin;
    for (size_t i = inBegin; i < inEnd; ++i)
    {
        const SubShapeIDPair& key = mPreviousKeys[i];
        while (current < inCurrentEnd && mCurrentKeys[current] < key)
            outResult.mKeys.push_back(mCurrentKeys[current++]);
        if (current < inCurrentEnd && !(key < mCurrentKeys[current]))
            continue;
        if (StillTouches(key, inBodyManager, inPairCache))
            outResult.mKeys.push_back(key);
        else
            outResult.mEnded.push_back(key);
    }
    outResult.mKeys.insert(outResult.mKeys.end(), mCurrentKeys.begin() + std::ptrdiff_t(current),
        mCurrentKeys.begin() + std::ptrdiff_t(inCurrentEnd));
}

void ContactEvents::FinishStep(ContactListener* inListener, const BodyManager& inBodyManager,
    btOverlappingPairCache& inPairCache, std::vector<NarrowPhaseContext>& ioContexts, PhaseRunner& ioRunner)
{
    GatherKeys(ioContexts, ioRunner);
    std::sort(mDroppedPairs.begin(), mDroppedPairs.end());

    // Range r of the previous keys starts at rangeStart(r); the step's keys below that key
    // belong to the ranges before it.
    const size_t numPrevious = mPreviousKeys.size();
    const size_t numRanges = size_t(ioRunner.NumJobsFor(numPrevious, cMinKeysPerJob));
    const size_t rangeLength = (numPrevious + numRanges - 1) / numRanges;
    const auto rangeStart = [&](size_t inRange) { return std::min(numPrevious, inRange * rangeLength); };
    const auto currentStart = [&](size_t inRange) {
        if (inRange == 0)
            return size_t(0);
        if (rangeStart(inRange) == numPrevious)
            return mCurrentKeys.size();
        return size_t(std::lower_bound(mCurrentKeys.begin(), mCurrentKeys.end(), mPreviousKeys[rangeStart(inRange)]) -
            mCurrentKeys.begin());
    };
    mRanges.resize(std::max(mRanges.size(), numRanges));
    ioRunner.RunParallel("FindEndedContacts", int(numRanges), [&](int inRange) {
        const size_t range = size_t(inRange);
        FindEndedContacts(rangeStart(range), rangeStart(range + 1), currentStart(range), currentStart(range + 1),
            inBodyManager, inPairCache, mRanges[range]);
    });

    // The ranges in order give the next step's previous keys and the calls for ended contacts.
    size_t numNext = 0;
    for (size_t r = 0; r < numRanges; ++r)
        numNext += mRanges[r].mKeys.size();
    mNextKeys.resize(numNext);
    ioRunner.RunParallel("JoinContactKeys", int(numRanges), [&](int inRange) {
        size_t offset = 0;
        for (size_t r = 0; r < size_t(inRange); ++r)
            offset += mRanges[r].mKeys.size();
        const std::vector<SubShapeIDPair>& keys = mRanges[size_t(inRange)].mKeys;
        std::copy(keys.begin(), keys.end(), mNextKeys.begin() + std::ptrdiff_t(offset));
    });
    mPreviousKeys.swap(mNextKeys);
    if (inListener != nullptr)
        for (size_t r = 0; r < numRanges; ++r)
            for (const SubShapeIDPair& key : mRanges[r].mEnded)
                inListener->OnContactRemoved(key);
    mDroppedPairs.clear();
}

} // namespace JPH
