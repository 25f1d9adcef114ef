#pragma once

#include "engine/Collision/ContactManifold.h"
#include "engine/Collision/SubShapeIDPair.h"
#include "engine/Math/DVec3.h"
#include "engine/Physics/ValidateResult.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCallback.h>

#include <vector>

class btOverlappingPairCache;
class btPersistentManifold;

namespace JPH {

class Body;
class BodyManager;
class ContactListener;
class PhaseRunner;

/// The points of one pair's manifolds that join one sub-shape of body 1 to one of body 2.
struct ContactGroup
{
    static constexpr int cMaxPointRefs = 16;

    /// Leaves the point arrays unfilled rather than zeroing them: a step makes a group for
    /// every touching sub-shape pair.
    ContactGroup() {}

    struct PointRef
    {
        btPersistentManifold* mManifold;
        int mIndex;
    };

    SubShapeID mSubShapeID1;
    SubShapeID mSubShapeID2;
    ContactManifold mManifold;
    /// Where the group's points live, so that settings and rejections reach them.
    PointRef mPoints[cMaxPointRefs];
    int mNumPoints = 0;
    ValidateResult mValidateResult = ValidateResult::AcceptContact;
};

/// What one narrow-phase job collects; merged when the collision work of a step ends. Jobs
/// write to their own contexts at once: each has its own cache lines.
struct alignas(64) NarrowPhaseContext
{
    void Clear()
    {
        mKeys.clear();
        mProcessedPairs.clear();
    }

    /// Sub-shape pairs that touch in this step.
    std::vector<SubShapeIDPair> mKeys;
    /// Body pairs (body 1 id, body 2 id) whose contacts were looked at in this step.
    std::vector<uint64> mProcessedPairs;
    /// A point of a pair's manifolds with the sub-shape pair it joins.
    struct GroupedPoint
    {
        SubShapeID mSubShapeID1;
        SubShapeID mSubShapeID2;
        int mManifold;
        int mIndex;
    };

    /// Scratch for the manifolds, points and contact groups of one pair.
    btManifoldArray mManifolds;
    std::vector<GroupedPoint> mPoints;
    std::vector<ContactGroup> mGroups;
};

/// Turns Bullet's manifolds into the contact listener's calls. After a pair's narrow phase
/// its points are grouped by sub-shape pair; the listener validates the pair (a rejection
/// clears its manifolds), then hears OnContactAdded for a sub-shape pair that did not touch
/// in the previous step and OnContactPersisted for one that did. At the end of the step the
/// sub-shape pairs that touched before and no longer do get OnContactRemoved; pairs whose
/// bodies both rest (not looked at this step) keep their contacts while the broad phase keeps
/// the pair. It hears of the pairs that the broad phase drops (as the pair cache's internal
/// pair callback), so that only those are looked up.
class ContactEvents final : public btOverlappingPairCallback
{
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1) override;
    void* removeOverlappingPair(
        btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1, btDispatcher* inDispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* inProxy, btDispatcher* inDispatcher) override;

    /// After the narrow phase of the pair of inBody0 and inBody1, whose manifolds are in the
    /// context's mManifolds; runs on several threads, each pair on one. Each manifold keeps the
    /// sub-shape pairs it reported, so that the next step tells persisted contacts from new ones
    /// without a search.
    void OnPairProcessed(
        ContactListener* inListener, Body& inBody0, Body& inBody1, NarrowPhaseContext& ioContext) const;

    /// Records a pair that was not looked at because of the pair limit (inAlgorithm may be
    /// null): its contacts are gone.
    static void AddSkippedPair(
        const Body& inBody0, const Body& inBody1, btCollisionAlgorithm* inAlgorithm, NarrowPhaseContext& ioContext);

    /// Whether the broad phase dropped pairs whose ended contacts are still to be reported.
    bool HasDroppedPairs() const { return !mDroppedPairs.empty(); }

    /// Merges the contexts of the step and reports the contacts that ended. The previous
    /// step's keys are walked in ranges on several jobs; the results are joined in range order,
    /// so they do not depend on the number of jobs.
    void FinishStep(ContactListener* inListener, const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache,
        std::vector<NarrowPhaseContext>& ioContexts, PhaseRunner& ioRunner);

private:
    /// What one range of the previous keys gives: the step's keys in that range with the kept
    /// ones merged in, and the keys that ended.
    struct EndedContacts
    {
        std::vector<SubShapeIDPair> mKeys;
        std::vector<SubShapeIDPair> mEnded;
    };

    /// Whether a sub-shape pair touched in the previous step; from the marks on the group's
    /// manifolds, or from the previous keys for a manifold made in this step.
    bool TouchedBefore(const ContactGroup& inGroup, const SubShapeIDPair& inKey) const;
    /// Collects the step's keys and looked-at pairs of all contexts, sorted.
    void GatherKeys(const std::vector<NarrowPhaseContext>& inContexts, PhaseRunner& ioRunner);
    /// The previous keys [inBegin, inEnd) against the step's keys [inCurrentBegin, inCurrentEnd).
    void FindEndedContacts(size_t inBegin, size_t inEnd, size_t inCurrentBegin, size_t inCurrentEnd,
        const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache, EndedContacts& outResult) const;
    /// Whether a previous key that is not among the step's keys still holds: only when its pair
    /// was not looked at and is still in the broad phase.
    bool StillTouches(
        const SubShapeIDPair& inKey, const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache) const;

    /// Sub-shape pairs that touched in the previous step, sorted.
    std::vector<SubShapeIDPair> mPreviousKeys;
    /// Scratch of FinishStep.
    std::vector<SubShapeIDPair> mCurrentKeys;
    std::vector<SubShapeIDPair> mNextKeys;
    std::vector<uint64> mProcessedPairs;
    std::vector<EndedContacts> mRanges;
    /// Body pairs (lower id, higher id) the broad phase dropped since the last FinishStep.
    std::vector<uint64> mDroppedPairs;
};

} // namespace JPH
