#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

class btDispatcher;

namespace JPH {

class PhaseRunner;

/// Finds the new pairs of the bodies that moved in a step, all at once and in parallel, where
/// Bullet's dynamic tree searches at each bounds update. Each moved leaf is looked up in both
/// trees (read only, on several jobs); the pairs not yet in the pair cache are added in the
/// order of their proxies' ids, so that the cache does not depend on the threads.
class PairSearch
{
public:
    /// Moves each proxy of inProxies to its bounds in inBounds (min, max), then adds the new
    /// pairs of those whose tree leaves changed.
    void MoveAndFindPairs(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
        const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds,
        PhaseRunner& ioRunner);

private:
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

    std::vector<btDbvtProxy*> mMoved;
    std::vector<int> mMovedIds;
    std::vector<JobPairs> mJobs;
    std::vector<NewPair> mNewPairs;
};

} // namespace JPH
