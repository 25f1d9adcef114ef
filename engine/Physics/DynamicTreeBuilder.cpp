#include "engine/Physics/DynamicTreeBuilder.h"

#include "engine/Core/PhaseRunner.h"

#include <algorithm>
#include <bit>

namespace JPH {

namespace {

// Fewest leaves worth a job of their own when their keys are computed and sorted: about 20 ns
// a leaf, so that a job does at least 150 us of work.
constexpr size_t cMinKeysPerJob = 8192;
// Fewest leaves in a subtree that is built on a job of its own.
constexpr uint32_t cMinSubtreeLeaves = 64;
// Morton codes take 10 bits per axis.
constexpr double cCellsPerAxis = 1023.0;

// The 10 low bits of inValue spread to every third bit.
uint32_t SpreadBits(uint32_t inValue)
{
    inValue = (inValue | (inValue << 16)) & 0x030000FFu;
    inValue = (inValue | (inValue << 8)) & 0x0300F00Fu;
    inValue = (inValue | (inValue << 4)) & 0x030C30C3u;
    inValue = (inValue | (inValue << 2)) & 0x09249249u;
    return inValue;
}

uint32_t MortonCode(const btVector3& inCell)
{
    const auto cell = [&inCell](int inAxis) {
        return uint32_t(std::clamp(inCell[inAxis], btScalar(0), btScalar(cCellsPerAxis)));
    };
    return (SpreadBits(cell(0)) << 2) | (SpreadBits(cell(1)) << 1) | SpreadBits(cell(2));
}

uint32_t CodeOf(uint64_t inKey) { return uint32_t(inKey >> 32); }

} // namespace

void DynamicTreeBuilder::Rebuild(btDbvt& ioTree, PhaseRunner& ioRunner)
{
    if (ioTree.m_root == nullptr || ioTree.m_root->isleaf())
        return;
    CollectNodes(ioTree.m_root);
    SortLeaves(ioRunner);

    const uint32_t numLeaves = uint32_t(mLeaves.size());
    const uint32_t maxSubtree = std::max(cMinSubtreeLeaves, numLeaves / uint32_t(4 * ioRunner.GetMaxConcurrency()));
    mSubtrees.clear();
    mTopNodes.clear();
    ioTree.m_root = BuildTop(0, numLeaves, nullptr, maxSubtree);
    ioRunner.ForEachRange("BuildSubtrees", mSubtrees.size(), 1, [this](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
        {
            const Subtree& subtree = mSubtrees[i];
            subtree.mParent->childs[subtree.mChild] = Build(subtree.mBegin, subtree.mEnd, subtree.mParent);
        }
    });
    MergeTopVolumes();
}

void DynamicTreeBuilder::CollectNodes(btDbvtNode* inRoot)
{
    mLeaves.clear();
    mInternalNodes.clear();
    mStack.assign(1, inRoot);
    while (!mStack.empty())
    {
        btDbvtNode* node = mStack.back();
        mStack.pop_back();
        if (node->isleaf())
        {
            mLeaves.push_back(node);
            continue;
        }
        mInternalNodes.push_back(node);
        mStack.push_back(node->childs[1]);
        mStack.push_back(node->childs[0]);
    }
}

void DynamicTreeBuilder::SortLeaves(PhaseRunner& ioRunner)
{
    btVector3 low = mLeaves.front()->volume.Center();
    btVector3 high = low;
    for (const btDbvtNode* leaf : mLeaves)
    {
        const btVector3 centre = leaf->volume.Center();
        low.setMin(centre);
        high.setMax(centre);
    }
    // Cubic cells, so that the first splits cut across the longest side.
    const btVector3 size = high - low;
    const btScalar extent = btMax(size.x(), btMax(size.y(), size.z()));
    const btScalar scale = extent > 0 ? btScalar(cCellsPerAxis) / extent : btScalar(0);

    mKeys.resize(mLeaves.size());
    ioRunner.ForEachRange("TreeLeafKeys", mKeys.size(), cMinKeysPerJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
        {
            const uint32_t code = MortonCode((mLeaves[i]->volume.Center() - low) * scale);
            mKeys[i] = (uint64_t(code) << 32) | uint64_t(i);
        }
    });
    ioRunner.StableSort("SortTreeLeaves", mKeys.begin(), mKeys.end(), cMinKeysPerJob);
}

uint32_t DynamicTreeBuilder::Split(uint32_t inBegin, uint32_t inEnd) const
{
    const uint32_t first = CodeOf(mKeys[inBegin]);
    const uint32_t last = CodeOf(mKeys[inEnd - 1]);
    if (first == last)
        return inBegin + (inEnd - inBegin) / 2;
    // The sorted codes that share the prefix above the highest differing bit with the first
    // one come first.
    const uint32_t prefixEnd = 1u << (31 - std::countl_zero(first ^ last));
    return uint32_t(std::partition_point(mKeys.begin() + inBegin + 1, mKeys.begin() + inEnd,
                        [first, prefixEnd](uint64_t inKey) { return (CodeOf(inKey) ^ first) < prefixEnd; }) -
        mKeys.begin());
}

btDbvtNode* DynamicTreeBuilder::LinkNode(uint32_t inSplit, btDbvtNode* inParent)
{
    // The internal nodes of the leaves [begin, end) are [begin, end - 1): the left half takes
    // [begin, split - 1), the right half [split, end - 1), and the node itself split - 1.
    btDbvtNode* node = mInternalNodes[inSplit - 1];
    node->parent = inParent;
    return node;
}

btDbvtNode* DynamicTreeBuilder::Build(uint32_t inBegin, uint32_t inEnd, btDbvtNode* inParent)
{
    if (inEnd - inBegin == 1)
    {
        btDbvtNode* leaf = mLeaves[uint32_t(mKeys[inBegin])];
        leaf->parent = inParent;
        return leaf;
    }
    const uint32_t split = Split(inBegin, inEnd);
    btDbvtNode* node = LinkNode(split, inParent);
    node->childs[0] = Build(inBegin, split, node);
    node->childs[1] = Build(split, inEnd, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

btDbvtNode* DynamicTreeBuilder::BuildTop(uint32_t inBegin, uint32_t inEnd, btDbvtNode* inParent, uint32_t inMaxSubtree)
{
    if (inEnd - inBegin <= inMaxSubtree)
        return Build(inBegin, inEnd, inParent);
    const uint32_t split = Split(inBegin, inEnd);
    btDbvtNode* node = LinkNode(split, inParent);
    mTopNodes.push_back(node);
    const uint32_t bounds[3] = {inBegin, split, inEnd};
    for (int child = 0; child < 2; ++child)
    {
        const uint32_t begin = bounds[child];
        const uint32_t end = bounds[child + 1];
        if (end - begin > inMaxSubtree)
            node->childs[child] = BuildTop(begin, end, node, inMaxSubtree);
        else
            mSubtrees.push_back({begin, end, node, child});
    }
    return node;
}

void DynamicTreeBuilder::MergeTopVolumes()
{
    // Each top node comes after its parent: merged backwards, children go first.
    for (auto node = mTopNodes.rbegin(); node != mTopNodes.rend(); ++node)
        Merge((*node)->childs[0]->volume, (*node)->childs[1]->volume, (*node)->volume);
}

} // namespace JPH
