#pragma once

#include "engine/Physics/IslandSolver.h"
#include "engine/Physics/IslandSplitter.h"
#include "engine/Physics/SpinWait.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace JPH {

/// One large island solved by all threads of the solve at once, in phases: the bodies are
/// converted, then the manifolds (their rows stay with the scratch solver of the thread that
/// converted them), then every iteration (the warm start first) walks the splits in order, and
/// the results are written back. Each phase
/// is cut into chunks; a thread claims a chunk with one atomic operation, and the thread that
/// finishes the last chunk of a phase opens the next. Progress is one 64-bit status word: the
/// phase above, the chunks finished in it below. The first thread to come splits the island
/// and opens the first phase. Thread j starts with the j-th part of a phase, so that a chunk
/// tends to stay with the thread that solved it the iteration before, then steals. Within a
/// split the manifolds share no moving body, so the result does not depend on which thread
/// solves what.
class LargeIsland
{
public:
    LargeIsland();

    /// Readies the island for a step on inNumThreads threads; inGroup stays valid until the
    /// island is done. The world array indices of its bodies are below inNumObjects.
    void Reset(
        const IslandSolver::Group& inGroup, int inNumObjects, int inNumThreads, const btContactSolverInfo& inInfo);

    /// Works on the island until it is solved. inThread numbers the caller among inNumThreads,
    /// ioScratch is its scratch solver; inHelp is called while the island waits for its split
    /// and returns whether it found other work. When the work throws (an allocation that
    /// failed), the island is given up: the other threads stop waiting for the chunk that will
    /// never finish and return, and the exception goes on to the caller.
    template <class Help>
    void Solve(int inThread, int inNumThreads, IslandSolver& ioScratch, const Help& inHelp);

private:
    enum class Stage
    {
        ConvertBodies,
        ConvertManifolds,
        Iterate,
        Finish,
    };

    struct Phase
    {
        Stage mStage;
        int mIteration;
        int mSplit;
        int mNumChunks;
    };

    /// Where a chunk of manifolds went in the scratch solver that converted it.
    struct ConvertedChunk
    {
        IslandSolver* mScratch;
        IslandSolver::RowCounts mBegin;
        IslandSolver::RowCounts mEnd;
    };

    static constexpr uint32_t cSplitPhase = 0;
    static constexpr uint32_t cDonePhase = ~0u;

    static uint64_t Status(uint32_t inPhase) { return uint64_t(inPhase) << 32; }
    static uint32_t PhaseOf(uint64_t inStatus) { return uint32_t(inStatus >> 32); }

    void Split();
    Phase Describe(uint32_t inPhase) const;
    /// Claims and works on one chunk of inPhase; false when none was left to claim.
    bool WorkOnChunk(uint32_t inPhase, int inThread, int inNumThreads, IslandSolver& ioScratch);
    void Work(const Phase& inPhase, int inChunk, int inThread, IslandSolver& ioScratch);
    void Iterate(int inIteration, int inBegin, int inEnd);
    /// Called by the thread that finished a chunk: opens the next phase when it was the last.
    void FinishChunk(uint32_t inPhase);

    std::unique_ptr<IslandSolver> mSolver;
    IslandSplitter mSplitter;
    IslandSolver::Group mGroup;
    int mNumObjects = 0;
    const btContactSolverInfo* mInfo = nullptr;
    /// The island's manifolds in split order: the rows follow it, so that a chunk's rows lie
    /// together in memory.
    std::vector<btPersistentManifold*> mOrderedManifolds;
    std::vector<ConvertedChunk> mConvertedChunks;
    /// Whether thread j's scratch solver has the island's bodies this step (set by thread j only).
    std::vector<unsigned char> mScratchHasBodies;
    /// Phases 1 .. mNumPhases; see Describe.
    uint32_t mNumPhases = 0;
    int mNumIterations = 0;
    int mNumBodyChunks = 0;
    int mNumManifoldChunks = 0;
    std::vector<int> mChunksOfSplit;
    std::vector<std::atomic<uint32_t>> mChunkClaims;
    alignas(64) std::atomic<uint64_t> mStatus{Status(cSplitPhase)};
    alignas(64) std::atomic<bool> mSplitClaimed{false};
    std::atomic<bool> mAborted{false};
};

template <class Help>
void LargeIsland::Solve(int inThread, int inNumThreads, IslandSolver& ioScratch, const Help& inHelp)
{
    SpinWait wait;
    try
    {
        for (;;)
        {
            const uint32_t phase = PhaseOf(mStatus.load(std::memory_order_acquire));
            if (phase == cDonePhase || mAborted.load(std::memory_order_acquire))
                return;
            if (phase == cSplitPhase)
            {
                if (!mSplitClaimed.exchange(true, std::memory_order_relaxed))
                    Split();
                else if (!inHelp())
                    wait.Wait();
                continue;
            }
            if (WorkOnChunk(phase, inThread, inNumThreads, ioScratch))
                wait.Reset();
            else
                wait.Wait();
        }
    }
    catch (...)
    {
        mAborted.store(true, std::memory_order_release);
        throw;
    }
}

} // namespace JPH
