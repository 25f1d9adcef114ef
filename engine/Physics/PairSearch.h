#pragma once

#include "engine/Physics/DynamicTreeBuilder.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

class btDispatcher;

namespace JPH {

class PhaseRunner;

/// Hands the bounds of the bodies that moved in a step to Bullet's broad phase and finds their
/// new pairs, all at once and in parallel, where Bullet's dynamic tree searches at each bounds
/// update. A leaf changes when the bounds leave its enlarged volume; when many leaves of the
/// tree of moving leaves change, they take their new volumes in place and the tree is rebuilt
/// on jobs instead of reinserting each. Each changed leaf is then looked up in both trees
/// (read only, on several jobs); the pairs not yet in the pair cache are added in the order of
/// their proxies' ids, so that the cache does not depend on the threads.
class PairSearch
{
public:
    /// Moves each proxy of inProxies to its bounds in inBounds (min, max), then adds the new
    /// pairs of those whose tree leaves changed.
    void MoveAndFindPairs(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
        const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds,
        PhaseRunner& ioRunner);

private:
    // How one proxy's leaf follows its new bounds, worked out before the trees change.
    struct LeafMove
    {
        enum class EKind : uint8_t
        {
            Resting, // the leaf is in the tree of resting leaves and goes back to the moving ones
            Inside, // the bounds stay inside the leaf's volume: the leaf stays as it is
            Escaped, // the leaf takes mVolume
        };
        btDbvtVolume mVolume;
        EKind mKind;
    };

    // The leaf move of inProxy to [inMin, inMax], as Bullet's setAabb makes it.
    static LeafMove MoveOf(const btDbvtBroadphase& inBroadphase, const btDbvtProxy& inProxy, const btVector3& inMin,
        const btVector3& inMax);
    // Moves the leaves one by one through Bullet's setAabb; for a few changed leaves.
    void MoveLeavesOneByOne(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
        const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds);
    // Gives the leaves their new volumes in place, keeping the broad phase's bookkeeping as
    // setAabb does, then rebuilds the tree of moving leaves.
    void MoveLeavesAndRebuild(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
        const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds,
        PhaseRunner& ioRunner);
    void FindNewPairs(btDbvtBroadphase& ioBroadphase, PhaseRunner& ioRunner);

    struct NewPair
    {
        btBroadphaseProxy* mProxy0;
        btBroadphaseProxy* mProxy1;
    };

    /// What one search job collects, with the scratch of its tree walks.
    struct alignas(64) JobPairs
    {
        std::vector<NewPair> mPairs;
        std::vector<const btDbvtNode*> mStack;
    };

    /// Pairs of inProxy with the leaves of inTree that overlap its leaf and are not yet cached;
    /// of two moved leaves, only the one with the lower id reports their pair.
    void FindPairsOf(
        const btDbvtBroadphase& inBroadphase, const btDbvt& inTree, btDbvtProxy& inProxy, JobPairs& ioJob) const;

    std::vector<LeafMove> mLeafMoves;
    // Leaves that changed in the previous call.
    size_t mNumChangedBefore = 0;
    DynamicTreeBuilder mTreeBuilder;
    std::vector<btDbvtProxy*> mMoved;
    std::vector<int> mMovedIds;
    std::vector<JobPairs> mJobs;
    std::vector<NewPair> mNewPairs;
};

} // namespace JPH
