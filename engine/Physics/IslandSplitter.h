#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class btCollisionObject;
class btPersistentManifold;

namespace JPH {

/// Splits the manifolds of a large island into groups that share no moving body, so that
/// the manifolds of one split can be solved on several threads at once in any order with
/// the same result. Each manifold takes the lowest of 32 splits whose bit neither of its
/// moving bodies has yet (static bodies take no bits); manifolds with a kinematic body,
/// manifolds that find no free bit and splits with few manifolds go to one serial split,
/// solved last on one thread. The assignment depends on the island's manifold order only.
class IslandSplitter
{
public:
    static constexpr int cNumParallelSplits = 32;
    /// Fewest manifolds that make a split worth solving on several threads.
    static constexpr int cMinManifoldsPerSplit = 64;

    /// inNumObjects bounds the world array indices of the manifolds' bodies.
    void Split(btPersistentManifold* const* inManifolds, int inNumManifolds, int inNumObjects);

    /// The splits in the order they are solved; the last one is serial when it exists.
    int GetNumSplits() const { return int(mSplitBegin.size()) - 1; }
    bool IsSerial(int inSplit) const { return mHasSerialSplit && inSplit == GetNumSplits() - 1; }
    /// The manifolds in split order, as indices into the island's manifolds; split s is
    /// [SplitBegin(s), SplitBegin(s + 1)).
    const std::vector<uint32_t>& GetOrder() const { return mOrder; }
    int SplitBegin(int inSplit) const { return int(mSplitBegin[size_t(inSplit)]); }

private:
    static constexpr int cSerialSplit = cNumParallelSplits;

    int SplitOf(const btPersistentManifold& inManifold);
    /// The body's split bits, or null when it takes none (static).
    uint32_t* MaskOf(const btCollisionObject& inBody);

    std::vector<uint32_t> mBodyMasks;
    std::vector<unsigned char> mSplitOfManifold;
    std::vector<uint32_t> mOrder;
    std::vector<uint32_t> mSplitBegin;
    bool mHasSerialSplit = false;
};

} // namespace JPH
