#include "engine/Physics/PairSearch.h"

#include "engine/Core/PhaseRunner.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>

namespace JPH {

namespace {

// Fewest moved leaves worth a search job of their own.
constexpr size_t cMinLeavesPerJob = 128;

} // namespace

void PairSearch::MoveAndFindPairs(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
    const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds, PhaseRunner& ioRunner)
{
    // Moving a leaf changes the trees: serial. A leaf changes when the bounds leave its
    // enlarged volume or when it comes back from the tree of resting leaves.
    mMoved.clear();
    const bool deferred = ioBroadphase.m_deferedcollide;
    ioBroadphase.m_deferedcollide = true;
    for (size_t i = 0; i < inProxies.size(); ++i)
    {
        btDbvtProxy* proxy = static_cast<btDbvtProxy*>(inProxies[i]);
        const bool wasResting = proxy->stage == btDbvtBroadphase::STAGECOUNT;
        const unsigned updates = ioBroadphase.m_updates_done;
        ioBroadphase.setAabb(proxy, inBounds[2 * i], inBounds[2 * i + 1], inDispatcher);
        if (wasResting || ioBroadphase.m_updates_done != updates)
            mMoved.push_back(proxy);
    }
    ioBroadphase.m_deferedcollide = deferred;
    if (mMoved.empty())
        return;
    // A pair of two moved leaves is looked up by the one of them with the lower id only.
    mMovedIds.clear();
    for (const btDbvtProxy* proxy : mMoved)
        mMovedIds.push_back(proxy->m_uniqueId);
    std::sort(mMovedIds.begin(), mMovedIds.end());

    mJobs.resize(size_t(ioRunner.NumJobsFor(mMoved.size(), cMinLeavesPerJob)));
    for (JobPairs& job : mJobs)
        job.mPairs.clear();
    ioRunner.ForEachRangeOnJobs(
        "FindPairs", mMoved.size(), int(mJobs.size()), [&](int inJob, size_t inBegin, size_t inEnd) {
            JobPairs& job = mJobs[size_t(inJob)];
            for (size_t i = inBegin; i < inEnd; ++i)
            {
                FindPairsOf(ioBroadphase, ioBroadphase.m_sets[0], *mMoved[i], job);
                FindPairsOf(ioBroadphase, ioBroadphase.m_sets[1], *mMoved[i], job);
            }
        });

    // Sorted by proxy id, the pairs go into the cache in the same order whatever job found them.
    mNewPairs.clear();
    for (const JobPairs& job : mJobs)
        mNewPairs.insert(mNewPairs.end(), job.mPairs.begin(), job.mPairs.end());
    const auto key = [](const NewPair& inPair) {
        return std::make_pair(inPair.mProxy0->m_uniqueId, inPair.mProxy1->m_uniqueId);
    };
    std::sort(mNewPairs.begin(), mNewPairs.end(),
        [&key](const NewPair& inA, const NewPair& inB) { return key(inA) < key(inB); });
    btOverlappingPairCache& pairCache = *ioBroadphase.m_paircache;
    for (const NewPair& pair : mNewPairs)
        pairCache.addOverlappingPair(pair.mProxy0, pair.mProxy1);
    ioBroadphase.m_newpairs += int(mNewPairs.size());
}

void PairSearch::FindPairsOf(
    const btDbvtBroadphase& inBroadphase, const btDbvt& inTree, btDbvtProxy& inProxy, JobPairs& ioJob) const
{
    if (inTree.m_root == nullptr)
        return;
    const btDbvtVolume& volume = inProxy.leaf->volume;
    std::vector<const btDbvtNode*>& stack = ioJob.mStack;
    stack.clear();
    stack.push_back(inTree.m_root);
    while (!stack.empty())
    {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, volume))
            continue;
        if (node->isinternal())
        {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        btDbvtProxy* other = static_cast<btDbvtProxy*>(node->data);
        if (other == &inProxy ||
            (other->m_uniqueId < inProxy.m_uniqueId &&
                std::binary_search(mMovedIds.begin(), mMovedIds.end(), other->m_uniqueId)))
            continue;
        // The cache orders a pair by id; looking it up only reads the cache.
        btDbvtProxy* first = inProxy.m_uniqueId < other->m_uniqueId ? &inProxy : other;
        btDbvtProxy* second = first == &inProxy ? other : &inProxy;
        if (inBroadphase.m_paircache->findPair(first, second) == nullptr)
            ioJob.mPairs.push_back({first, second});
    }
}

} // namespace JPH
