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

    /// After the narrow phase of the pair of inBody0 and inBody1; runs on several threads.
    void OnPairProcessed(ContactListener* inListener, Body& inBody0, Body& inBody1, btCollisionAlgorithm& inAlgorithm,
        NarrowPhaseContext& ioContext) const;

    /// Records a pair that was not looked at because of the pair limit: its contacts are gone.
    static void AddSkippedPair(const Body& inBody0, const Body& inBody1, NarrowPhaseContext& ioContext);

    /// Whether the broad phase dropped pairs whose ended contacts are still to be reported.
    bool HasDroppedPairs() const { return !mDroppedPairs.empty(); }

    /// Merges the contexts of the step and reports the contacts that ended.
    void FinishStep(ContactListener* inListener, const BodyManager& inBodyManager, btOverlappingPairCache& inPairCache,
        std::vector<NarrowPhaseContext>& ioContexts, PhaseRunner& ioRunner);

private:
    /// Sub-shape pairs that touched in the previous step, sorted.
    std::vector<SubShapeIDPair> mPreviousKeys;
    /// Scratch of FinishStep.
    std::vector<SubShapeIDPair> mCurrentKeys;
    std::vector<uint64> mProcessedPairs;
    /// Body pairs (lower id, higher id) the broad phase dropped since the last FinishStep.
    std::vector<uint64> mDroppedPairs;
};

} // namespace JPH
