#include "engine/Physics/PairSearch.h"

#include "engine/Core/PhaseRunner.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>

namespace JPH {

namespace {

// Fewest leaves worth a job of their own, for at least 50 us of work a job: a leaf's search
// takes 0.4 us in a tree that stays in the cache and up to 2.5 us in the pile of 5000, working
// out how a leaf moves about 80 ns.
constexpr size_t cMinSearchesPerJob = 128;
constexpr size_t cMinLeafMovesPerJob = 1024;
// Fewest changed leaves, and the smallest share of the tree of moving leaves (one in this
// many), for which rebuilding that tree beats reinserting the leaves one by one.
constexpr size_t cMinChangedLeavesForRebuild = 256;
constexpr size_t cRebuildShare = 4;

// The broad phase's lists of proxies by the stage in which they last moved, as Bullet keeps them.
void ListAppend(btDbvtProxy* ioProxy, btDbvtProxy*& ioList)
{
    ioProxy->links[0] = nullptr;
    ioProxy->links[1] = ioList;
    if (ioList != nullptr)
        ioList->links[0] = ioProxy;
    ioList = ioProxy;
}

void ListRemove(btDbvtProxy* ioProxy, btDbvtProxy*& ioList)
{
    if (ioProxy->links[0] != nullptr)
        ioProxy->links[0]->links[1] = ioProxy->links[1];
    else
        ioList = ioProxy->links[1];
    if (ioProxy->links[1] != nullptr)
        ioProxy->links[1]->links[0] = ioProxy->links[0];
}

} // namespace

void PairSearch::MoveAndFindPairs(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
    const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds, PhaseRunner& ioRunner)
{
    mMoved.clear();
    const bool deferred = ioBroadphase.m_deferedcollide;
    ioBroadphase.m_deferedcollide = true;
    // Leaves change much as they did the step before: working out whether a rebuild pays is
    // only worth it when enough of them changed then.
    if (mNumChangedBefore < cMinChangedLeavesForRebuild)
        MoveLeavesOneByOne(ioBroadphase, inDispatcher, inProxies, inBounds);
    else
        MoveLeavesAndRebuild(ioBroadphase, inDispatcher, inProxies, inBounds, ioRunner);
    mNumChangedBefore = mMoved.size();
    ioBroadphase.m_deferedcollide = deferred;
    if (!mMoved.empty())
        FindNewPairs(ioBroadphase, ioRunner);
}

PairSearch::LeafMove PairSearch::MoveOf(
    const btDbvtBroadphase& inBroadphase, const btDbvtProxy& inProxy, const btVector3& inMin, const btVector3& inMax)
{
    LeafMove move{btDbvtVolume::FromMM(inMin, inMax), LeafMove::EKind::Escaped};
    if (inProxy.stage == btDbvtBroadphase::STAGECOUNT)
    {
        move.mKind = LeafMove::EKind::Resting;
        return move;
    }
    const btDbvtVolume& leafVolume = inProxy.leaf->volume;
    // Bounds that jumped away from the leaf take the leaf there as they are.
    if (!Intersect(leafVolume, move.mVolume))
        return move;
    if (leafVolume.Contain(move.mVolume))
    {
        move.mKind = LeafMove::EKind::Inside;
        return move;
    }
    // Enlarged by the margin, and ahead in the direction of the move by the predicted share of
    // the bounds' size.
    const btVector3 delta = inMin - inProxy.m_aabbMin;
    btVector3 ahead = (inProxy.m_aabbMax - inProxy.m_aabbMin) / 2 * inBroadphase.m_prediction;
    for (int axis = 0; axis < 3; ++axis)
        if (delta[axis] < 0)
            ahead[axis] = -ahead[axis];
    move.mVolume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
    move.mVolume.SignedExpand(ahead);
    return move;
}

void PairSearch::MoveLeavesOneByOne(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
    const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds)
{
    for (size_t i = 0; i < inProxies.size(); ++i)
    {
        btDbvtProxy* proxy = static_cast<btDbvtProxy*>(inProxies[i]);
        const bool wasResting = proxy->stage == btDbvtBroadphase::STAGECOUNT;
        const unsigned updates = ioBroadphase.m_updates_done;
        ioBroadphase.setAabb(proxy, inBounds[2 * i], inBounds[2 * i + 1], inDispatcher);
        if (wasResting || ioBroadphase.m_updates_done != updates)
            mMoved.push_back(proxy);
    }
}

void PairSearch::MoveLeavesAndRebuild(btDbvtBroadphase& ioBroadphase, btDispatcher* inDispatcher,
    const std::vector<btBroadphaseProxy*>& inProxies, const std::vector<btVector3>& inBounds, PhaseRunner& ioRunner)
{
    mLeafMoves.resize(inProxies.size());
    ioRunner.ForEachRange("LeafMoves", inProxies.size(), cMinLeafMovesPerJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
            mLeafMoves[i] = MoveOf(
                ioBroadphase, *static_cast<const btDbvtProxy*>(inProxies[i]), inBounds[2 * i], inBounds[2 * i + 1]);
    });
    const size_t numChanged = size_t(std::count_if(mLeafMoves.begin(), mLeafMoves.end(),
        [](const LeafMove& inMove) { return inMove.mKind != LeafMove::EKind::Inside; }));
    if (numChanged < cMinChangedLeavesForRebuild ||
        numChanged * cRebuildShare < size_t(ioBroadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves))
    {
        MoveLeavesOneByOne(ioBroadphase, inDispatcher, inProxies, inBounds);
        return;
    }

    // In body order, as setAabb would be called, so that the stage lists come out the same.
    for (size_t i = 0; i < inProxies.size(); ++i)
    {
        btDbvtProxy* proxy = static_cast<btDbvtProxy*>(inProxies[i]);
        const LeafMove& move = mLeafMoves[i];
        if (move.mKind == LeafMove::EKind::Resting)
        {
            // The leaf goes from the tree of resting leaves to the moving one: Bullet's own update.
            ioBroadphase.setAabb(proxy, inBounds[2 * i], inBounds[2 * i + 1], inDispatcher);
            mMoved.push_back(proxy);
            continue;
        }
        ++ioBroadphase.m_updates_call;
        if (move.mKind == LeafMove::EKind::Escaped)
        {
            ++ioBroadphase.m_updates_done;
            proxy->leaf->volume = move.mVolume;
            ioBroadphase.m_needcleanup = true;
            mMoved.push_back(proxy);
        }
        ListRemove(proxy, ioBroadphase.m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = inBounds[2 * i];
        proxy->m_aabbMax = inBounds[2 * i + 1];
        proxy->stage = ioBroadphase.m_stageCurrent;
        ListAppend(proxy, ioBroadphase.m_stageRoots[ioBroadphase.m_stageCurrent]);
    }
    mTreeBuilder.Rebuild(ioBroadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET], ioRunner);
}

void PairSearch::FindNewPairs(btDbvtBroadphase& ioBroadphase, PhaseRunner& ioRunner)
{
    // A pair of two moved leaves is looked up by the one of them with the lower id only.
    mMovedIds.clear();
    for (const btDbvtProxy* proxy : mMoved)
        mMovedIds.push_back(proxy->m_uniqueId);
    std::sort(mMovedIds.begin(), mMovedIds.end());

    mJobs.resize(size_t(ioRunner.NumJobsFor(mMoved.size(), cMinSearchesPerJob)));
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
