#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <vector>

namespace JPH {

class PhaseRunner;

/// Rebuilds a Bullet dynamic tree over the leaves it holds, with their volumes as they are,
/// reusing its own nodes: cheaper than reinserting the leaves one by one when most of them
/// moved, and spread over jobs. The leaves are ordered along a Morton curve through their
/// centres and split top-down at the highest bit in which the codes of a range differ. The
/// tree's shape depends only on its leaves, never on the number of jobs.
class DynamicTreeBuilder
{
public:
    void Rebuild(btDbvt& ioTree, PhaseRunner& ioRunner);

private:
    /// A subtree over the sorted leaves [mBegin, mEnd), built on a job of its own and hung
    /// into its parent's child slot.
    struct Subtree
    {
        uint32_t mBegin;
        uint32_t mEnd;
        btDbvtNode* mParent;
        int mChild;
    };

    void CollectNodes(btDbvtNode* inRoot);
    void SortLeaves(PhaseRunner& ioRunner);
    /// Where the sorted leaves [inBegin, inEnd) split into two halves (at least one leaf each).
    uint32_t Split(uint32_t inBegin, uint32_t inEnd) const;
    /// The node over the sorted leaves [inBegin, inEnd), its volume included.
    btDbvtNode* Build(uint32_t inBegin, uint32_t inEnd, btDbvtNode* inParent);
    /// The top of the tree down to ranges of at most inMaxSubtree leaves, whose subtrees are
    /// left to mSubtrees; volumes are merged later by MergeTopVolumes.
    btDbvtNode* BuildTop(uint32_t inBegin, uint32_t inEnd, btDbvtNode* inParent, uint32_t inMaxSubtree);
    btDbvtNode* LinkNode(uint32_t inSplit, btDbvtNode* inParent);
    void MergeTopVolumes();

    std::vector<btDbvtNode*> mLeaves;
    std::vector<btDbvtNode*> mInternalNodes;
    /// Morton code in the high 32 bits, leaf index in the low 32 bits: unique and sortable.
    std::vector<uint64_t> mKeys;
    std::vector<Subtree> mSubtrees;
    std::vector<btDbvtNode*> mTopNodes;
    std::vector<btDbvtNode*> mStack;
};

} // namespace JPH
