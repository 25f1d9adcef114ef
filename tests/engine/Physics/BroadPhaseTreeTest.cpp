// The broad phase's tree upkeep: the parallel rebuild of a dynamic tree, and the hand-over of
// moved bounds with the search for new pairs, against brute force.

#include "PhysicsTestSupport.h"
#include "engine/Core/PhaseRunner.h"
#include "engine/Physics/DynamicTreeBuilder.h"
#include "engine/Physics/PairSearch.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace JPH;

namespace {

// A repeatable stream of numbers in [0, 1).
class Random
{
public:
    btScalar Next()
    {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return btScalar(mState >> 11) / btScalar(1ull << 53);
    }

private:
    uint64_t mState = 12345;
};

// Boxes of size 0.2 to 1.2 at random in a block inSpread wide (0: all at one point).
std::vector<btDbvtVolume> RandomBoxes(int inCount, btScalar inSpread)
{
    Random random;
    std::vector<btDbvtVolume> boxes;
    for (int i = 0; i < inCount; ++i)
    {
        const btVector3 centre(random.Next() * inSpread, random.Next() * inSpread * 0.5, random.Next() * inSpread);
        const btVector3 half = btVector3(0.1, 0.1, 0.1) + btVector3(random.Next(), random.Next(), random.Next()) / 2;
        boxes.push_back(btDbvtVolume::FromMM(centre - half, centre + half));
    }
    return boxes;
}

// Checks the links and volumes below inNode, returns the leaves' data in tree order and
// appends the tree's shape (1 internal node, 0 leaf) to ioShape.
void CheckSubtree(const btDbvtNode* inNode, std::vector<void*>& ioLeaves, std::vector<int>& ioShape)
{
    if (inNode->isleaf())
    {
        ioLeaves.push_back(inNode->data);
        ioShape.push_back(0);
        return;
    }
    ioShape.push_back(1);
    for (const btDbvtNode* child : inNode->childs)
    {
        ASSERT_EQ(child->parent, inNode);
        CheckSubtree(child, ioLeaves, ioShape);
    }
    btDbvtVolume merged;
    Merge(inNode->childs[0]->volume, inNode->childs[1]->volume, merged);
    EXPECT_FALSE(NotEqual(merged, inNode->volume));
}

struct TreeLayout
{
    std::vector<void*> mLeaves;
    std::vector<int> mShape;
};

TreeLayout RebuildAndCheck(const std::vector<btDbvtVolume>& inBoxes, int inNumThreads)
{
    btDbvt tree;
    for (size_t i = 0; i < inBoxes.size(); ++i)
        tree.insert(inBoxes[i], reinterpret_cast<void*>(i + 1));
    PhysicsTest::ThreadJobSystem jobSystem(inNumThreads);
    PhaseRunner runner(&jobSystem);
    DynamicTreeBuilder builder;
    builder.Rebuild(tree, runner);

    TreeLayout layout;
    EXPECT_EQ(tree.m_root->parent, nullptr);
    CheckSubtree(tree.m_root, layout.mLeaves, layout.mShape);
    EXPECT_EQ(tree.m_leaves, int(inBoxes.size()));
    std::vector<void*> leaves = layout.mLeaves;
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(std::adjacent_find(leaves.begin(), leaves.end()), leaves.end()) << "a leaf appears twice";
    EXPECT_EQ(leaves.size(), inBoxes.size());

    // A query finds exactly the boxes that overlap its volume.
    struct Collect : btDbvt::ICollide
    {
        void Process(const btDbvtNode* inLeaf) override { mFound.insert(size_t(inLeaf->data) - 1); }
        std::set<size_t> mFound;
    } collect;
    const btDbvtVolume query = btDbvtVolume::FromMM(btVector3(2, 1, 2), btVector3(6, 3, 5));
    tree.collideTV(tree.m_root, query, collect);
    std::set<size_t> expected;
    for (size_t i = 0; i < inBoxes.size(); ++i)
        if (Intersect(inBoxes[i], query))
            expected.insert(i);
    EXPECT_EQ(collect.mFound, expected);
    return layout;
}

} // namespace

TEST(DynamicTreeBuilder, RebuildKeepsEveryLeafAndTheSameShapeOnAnyNumberOfThreads)
{
    struct Case
    {
        const char* mName;
        int mCount;
        btScalar mSpread;
    };
    for (const Case& c : {Case{"two leaves", 2, 10}, Case{"three leaves", 3, 10}, Case{"spread", 3000, 40},
             Case{"crowded", 3000, 4}, Case{"all at one point", 700, 0}})
    {
        SCOPED_TRACE(c.mName);
        const std::vector<btDbvtVolume> boxes = RandomBoxes(c.mCount, c.mSpread);
        const TreeLayout serial = RebuildAndCheck(boxes, 0);
        const TreeLayout parallel = RebuildAndCheck(boxes, 5);
        EXPECT_EQ(serial.mLeaves, parallel.mLeaves);
        EXPECT_EQ(serial.mShape, parallel.mShape);
    }
}

TEST(DynamicTreeBuilder, TreeOfOneLeafStaysAsItIs)
{
    btDbvt tree;
    btDbvtNode* leaf = tree.insert(btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(1, 1, 1)), nullptr);
    PhaseRunner runner(nullptr);
    DynamicTreeBuilder().Rebuild(tree, runner);
    EXPECT_EQ(tree.m_root, leaf);
    btDbvt empty;
    DynamicTreeBuilder().Rebuild(empty, runner);
    EXPECT_EQ(empty.m_root, nullptr);
}

namespace {

// A broad phase of inCount boxes whose bounds are moved each step as a game's bodies move:
// most drift a little, some jump, some stop and rest in the tree of resting leaves.
class MovingBoxes
{
public:
    MovingBoxes(int inCount, int inNumThreads)
        : mDispatcher(&mConfiguration), mJobSystem(inNumThreads), mBoxes(RandomBoxes(inCount, 25))
    {
        for (size_t i = 0; i < mBoxes.size(); ++i)
            mProxies.push_back(mBroadphase.createProxy(
                mBoxes[i].Mins(), mBoxes[i].Maxs(), BOX_SHAPE_PROXYTYPE, nullptr, -1, -1, &mDispatcher));
        mBroadphase.calculateOverlappingPairs(&mDispatcher);
    }

    ~MovingBoxes()
    {
        for (btBroadphaseProxy* proxy : mProxies)
            mBroadphase.destroyProxy(proxy, &mDispatcher);
    }

    MovingBoxes(const MovingBoxes&) = delete;
    MovingBoxes& operator=(const MovingBoxes&) = delete;

    // One step: inMovingShare of the boxes (the first ones) move, then the broad phase tidies up.
    void Step(int inStep, btScalar inMovingShare)
    {
        std::vector<btBroadphaseProxy*> moved;
        std::vector<btVector3> bounds;
        const size_t numMoving = size_t(btScalar(mBoxes.size()) * inMovingShare);
        for (size_t i = 0; i < numMoving; ++i)
        {
            btVector3 shift(mRandom.Next() - 0.5, mRandom.Next() - 0.5, mRandom.Next() - 0.5);
            shift *= (i + size_t(inStep)) % 97 == 0 ? btScalar(20) : btScalar(0.2);
            mBoxes[i] = btDbvtVolume::FromMM(mBoxes[i].Mins() + shift, mBoxes[i].Maxs() + shift);
            moved.push_back(mProxies[i]);
            bounds.push_back(mBoxes[i].Mins());
            bounds.push_back(mBoxes[i].Maxs());
        }
        PhaseRunner runner(&mJobSystem);
        mPairSearch.MoveAndFindPairs(mBroadphase, &mDispatcher, moved, bounds, runner);
        mBroadphase.calculateOverlappingPairs(&mDispatcher);
    }

    // Pairs of boxes whose bounds overlap and that the pair cache lacks.
    std::vector<std::pair<size_t, size_t>> MissingPairs()
    {
        std::vector<std::pair<size_t, size_t>> missing;
        btOverlappingPairCache& cache = *mBroadphase.getOverlappingPairCache();
        for (size_t a = 0; a < mBoxes.size(); ++a)
            for (size_t b = a + 1; b < mBoxes.size(); ++b)
                if (Intersect(mBoxes[a], mBoxes[b]) && cache.findPair(mProxies[a], mProxies[b]) == nullptr)
                    missing.emplace_back(a, b);
        return missing;
    }

    // The pair cache's pairs as box indexes, in the cache's order.
    std::vector<std::pair<int, int>> CachedPairs()
    {
        std::vector<std::pair<int, int>> pairs;
        btBroadphasePairArray& array = mBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i)
            pairs.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
        return pairs;
    }

private:
    btDefaultCollisionConfiguration mConfiguration;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    PhysicsTest::ThreadJobSystem mJobSystem;
    PairSearch mPairSearch;
    Random mRandom;
    std::vector<btDbvtVolume> mBoxes;
    std::vector<btBroadphaseProxy*> mProxies;
};

} // namespace

TEST(PairSearch, EveryOverlapHasItsPairWhetherFewOrManyLeavesMove)
{
    struct Case
    {
        const char* mName;
        int mCount;
        btScalar mMovingShare;
    };
    // Few moved leaves are reinserted one by one, many make the tree rebuild; the resting
    // boxes fall into the tree of resting leaves and come back when they move.
    for (const Case& c : {Case{"few boxes", 100, 1}, Case{"few of many move", 1500, 0.05},
             Case{"most of many move", 1500, 0.8}, Case{"all move", 1500, 1}})
    {
        SCOPED_TRACE(c.mName);
        MovingBoxes serial(c.mCount, 0);
        MovingBoxes parallel(c.mCount, 5);
        for (int step = 0; step < 8; ++step)
        {
            // Every other step lets the resting boxes move too.
            const btScalar share = step % 3 == 2 ? btScalar(1) : c.mMovingShare;
            serial.Step(step, share);
            parallel.Step(step, share);
            EXPECT_TRUE(serial.MissingPairs().empty()) << "step " << step;
            EXPECT_EQ(serial.CachedPairs(), parallel.CachedPairs()) << "step " << step;
        }
    }
}
