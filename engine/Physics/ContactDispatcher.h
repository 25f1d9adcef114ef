#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btPoolAllocator.h>

#include <mutex>
#include <vector>

struct btBroadphasePair;
class btOverlappingPairCache;

namespace JPH {

class PhaseRunner;

/// Bullet's collision dispatcher made safe for a narrow phase that runs pairs on several
/// threads at once: manifolds and algorithms are created and freed under a mutex, and the
/// manifold list is sorted by a stable key afterwards, so that the solver sees the same
/// order whatever the threads did. Its manifolds are TrackedManifolds. The step drives it
/// directly (PreparePairs, then ProcessPair for each prepared pair, then SortManifolds);
/// Bullet's near callback is not used.
class ContactDispatcher final : public btCollisionDispatcher
{
public:
    // Keeps up to inPoolSize manifolds in one block, more on the heap.
    ContactDispatcher(btCollisionConfiguration* inConfiguration, int inPoolSize);
    ~ContactDispatcher() override;

    btPersistentManifold* getNewManifold(const btCollisionObject* inBody0, const btCollisionObject* inBody1) override;
    void releaseManifold(btPersistentManifold* inManifold) override;
    void* allocateCollisionAlgorithm(int inSize) override;
    void freeCollisionAlgorithm(void* inPointer) override;
    /// A pair is looked at when one of its bodies is awake, or one is a sensor that detects
    /// static bodies, and no constraint excludes it.
    bool needsCollision(const btCollisionObject* inBody0, const btCollisionObject* inBody1) override;

    /// A sensor that detects static bodies meets resting bodies too.
    static bool DetectsRestingBodies(const btCollisionObject* inObject);

    /// Picks the pairs of this step (at most inMaxPairs; the rest lose their contacts) and
    /// creates their missing algorithms. Returns false when pairs had to be left out.
    bool PreparePairs(btOverlappingPairCache& ioPairCache, uint32_t inMaxPairs, PhaseRunner& ioRunner);
    size_t GetNumPreparedPairs() const { return mPreparedPairs.size(); }
    btBroadphasePair& GetPreparedPair(size_t inIndex) const { return *mPreparedPairs[inIndex]; }
    /// Pairs that PreparePairs left out for the limit.
    const std::vector<btBroadphasePair*>& GetSkippedPairs() const { return mSkippedPairs; }

    /// Narrow phase of one prepared pair, which ends with the pair's manifolds in outManifolds;
    /// may run for different pairs at the same time. A pair at rest keeps its points (ContactCache).
    void ProcessPair(btBroadphasePair& ioPair, const btDispatcherInfo& inDispatchInfo, btManifoldArray& outManifolds);

    /// Restores the stable manifold order after manifolds came or went.
    void SortManifolds(PhaseRunner& ioRunner);

private:
    /// A manifold with its place in the stable order.
    struct SortKey;

    std::recursive_mutex mMutex;
    btPoolAllocator mManifoldPool;
    bool mManifoldsChanged = false;
    std::vector<btBroadphasePair*> mPreparedPairs;
    std::vector<btBroadphasePair*> mSkippedPairs;
    std::vector<SortKey> mSortKeys;
    /// Scratch of PreparePairs, one entry per cached pair.
    std::vector<char> mNeedsCollision;
};

} // namespace JPH
