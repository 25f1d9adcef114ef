#pragma once

#include "engine/Physics/IslandSolver.h"
#include "engine/Physics/IslandSplitter.h"
#include "engine/Physics/SpinWait.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace JPH {

// One large island solved by all threads of the solve at once. The first thread to come sets
// it up and splits it; then every iteration walks the splits in order. A split is cut into
// chunks of manifolds; a thread claims a chunk with one atomic operation, and the thread that
// finishes the last chunk of a split opens the next split (or iteration), and after the last
// one writes the results back. Progress is one 64-bit status word: the phase (iteration and
// split) above, the chunks finished in it below. Thread j starts with the j-th part of a split,
// so a chunk tends to stay with the thread that solved it the iteration before, then steals.
// The warm start is applied in the set-up; each iteration solves a manifold's penetration
// rows (split impulse) and its velocity rows.
// Within a split the manifolds share no moving body, so the result does not depend on which
// thread solves what.
class LargeIsland
{
public:
    LargeIsland();

    // Readies the island for a step; inGroup stays valid until the island is done. The world
    // array indices of its bodies are below inNumObjects.
    void Reset(const IslandSolver::Group& inGroup, int inNumObjects, const btContactSolverInfo& inInfo);

    // Works on the island until it is solved. inThread numbers the caller among inNumThreads;
    // inHelp is called while the island waits for one thread (its set-up) and returns whether
    // it found other work.
    template <class Help>
    void Solve(int inThread, int inNumThreads, const Help& inHelp);

private:
    static constexpr uint32_t cSetUpPhase = 0;
    static constexpr uint32_t cDonePhase = ~0u;

    static uint64_t Status(uint32_t inPhase) { return uint64_t(inPhase) << 32; }
    static uint32_t PhaseOf(uint64_t inStatus) { return uint32_t(inStatus >> 32); }

    void SetUp();
    // Claims and solves one chunk of inPhase; false when none was left to claim.
    bool SolveChunk(uint32_t inPhase, int inThread, int inNumThreads);
    // Manifolds [inBegin, inEnd) in split order.
    void SolveManifolds(int inBegin, int inEnd, bool inPenetration);
    // Called by the thread that finished a chunk: opens the next phase when it was the last.
    void FinishChunk(uint32_t inPhase);
    int NumChunks(int inSplit) const;
    int SplitSize(int inSplit) const;

    std::unique_ptr<IslandSolver> mSolver;
    IslandSplitter mSplitter;
    IslandSolver::Group mGroup;
    int mNumObjects = 0;
    // The island's manifolds in split order: the solver's rows follow it, so that a chunk's
    // rows lie together in memory.
    std::vector<btPersistentManifold*> mOrderedManifolds;
    const btContactSolverInfo* mInfo = nullptr;
    int mNumIterations = 0;
    // Phases 1 .. mNumPhases walk the splits; phase p is split (p - 1) % splits of iteration (p - 1) / splits.
    uint32_t mNumPhases = 0;
    std::vector<int> mChunksOfSplit;
    std::vector<std::atomic<uint32_t>> mChunkClaims;
    alignas(64) std::atomic<uint64_t> mStatus{Status(cSetUpPhase)};
    alignas(64) std::atomic<bool> mSetUpClaimed{false};
};

template <class Help>
void LargeIsland::Solve(int inThread, int inNumThreads, const Help& inHelp)
{
    SpinWait wait;
    for (;;)
    {
        const uint32_t phase = PhaseOf(mStatus.load(std::memory_order_acquire));
        if (phase == cDonePhase)
            return;
        if (phase == cSetUpPhase)
        {
            if (!mSetUpClaimed.exchange(true, std::memory_order_relaxed))
                SetUp();
            else if (!inHelp())
                wait.Wait();
            continue;
        }
        if (SolveChunk(phase, inThread, inNumThreads))
            wait.Reset();
        else
            wait.Wait();
    }
}

} // namespace JPH
