/*
 * Drives an island through numbered phases, with the work of each phase cut into chunks that
 * threads claim. Split lays out the phases, WorkOnChunk claims and runs a chunk, and FinishChunk
 * opens the next phase once the last chunk is reported. Bodies, rows and the chunk table are plain
 * data: they pass between threads through the release and acquire operations on the status word,
 * while the claims only decide who does the work.
 */
#include "engine/Physics/LargeIsland.h"

#include <algorithm>

namespace JPH {

namespace {

constexpr int cBodiesPerChunk = 256;
constexpr int cManifoldsPerConversion = 64;
// Manifolds a thread claims at once in a split: a few microseconds of work.
constexpr int cManifoldsPerChunk = 16;
// The phases before the iterations: bodies, manifolds.
constexpr uint32_t cNumSetUpPhases = 2;

// At least one chunk, even for no items: a phase opens its successor when a chunk finishes, so an
// empty phase would stop the island. With 256 per chunk, 257 items give 2 chunks.
int NumChunks(int inCount, int inPerChunk) { return std::max(1, (inCount + inPerChunk - 1) / inPerChunk); }

} // namespace

LargeIsland::LargeIsland() : mSolver(std::make_unique<IslandSolver>()) {}

void LargeIsland::Reset(
    const IslandSolver::Group& inGroup, int inNumObjects, int inNumThreads, const btContactSolverInfo& inInfo)
{
    mGroup = inGroup;
    mNumObjects = inNumObjects;
    // Only the pointer is kept, so inInfo must outlive the work on the island.
    mInfo = &inInfo;
    mScratchHasBodies.assign(size_t(inNumThreads), 0);
    // These relaxed stores publish nothing by themselves. The caller has to make the reset visible
    // to the threads before they enter Solve, and no thread may still be in it.
    mStatus.store(Status(cSplitPhase), std::memory_order_relaxed);
    mSplitClaimed.store(false, std::memory_order_relaxed);
    mAborted.store(false, std::memory_order_relaxed);
}

void LargeIsland::Split()
{
    mSplitter.Split(mGroup.mManifolds, mGroup.mNumManifolds, mNumObjects);
    mOrderedManifolds.clear();
    for (uint32_t manifold : mSplitter.GetOrder())
        mOrderedManifolds.push_back(mGroup.mManifolds[manifold]);
    mSolver->BeginSetUp(mGroup.mNumBodies, *mInfo);

    const int numSplits = mSplitter.GetNumSplits();
    mChunksOfSplit.resize(size_t(numSplits));
    for (int split = 0; split < numSplits; ++split)
        mChunksOfSplit[size_t(split)] = mSplitter.IsSerial(split)
            ? 1
            : NumChunks(mSplitter.SplitBegin(split + 1) - mSplitter.SplitBegin(split), cManifoldsPerChunk);
    mNumBodyChunks = NumChunks(mGroup.mNumBodies, cBodiesPerChunk);
    mNumManifoldChunks = NumChunks(mGroup.mNumManifolds, cManifoldsPerConversion);
    mConvertedChunks.resize(size_t(mNumManifoldChunks));
    // One claim array serves all phases, so it needs the size of the largest; the last phase has
    // the body and manifold chunks together.
    int maxChunks = mNumBodyChunks + mNumManifoldChunks;
    for (int chunks : mChunksOfSplit)
        maxChunks = std::max(maxChunks, chunks);
    // Atomics cannot be moved, so a larger vector replaces the old one instead of a resize.
    if (mChunkClaims.size() < size_t(maxChunks))
        mChunkClaims = std::vector<std::atomic<uint32_t>>(size_t(maxChunks));
    // Phase numbers restart at 1 in each step, and claims left from the last step would make
    // chunks look taken.
    for (std::atomic<uint32_t>& claim : mChunkClaims)
        claim.store(0, std::memory_order_relaxed);
    // The warm start counts as the first iteration.
    mNumIterations = std::max(1, mInfo->m_numIterations) + 1;
    // With 3 splits and 10 iterations there are 11 passes, so 2 + 33 + 1 = 36 phases.
    mNumPhases = cNumSetUpPhases + uint32_t(numSplits * mNumIterations) + 1;
    mStatus.store(Status(1), std::memory_order_release);
}

LargeIsland::Phase LargeIsland::Describe(uint32_t inPhase) const
{
    switch (inPhase)
    {
    case 1:
        return {Stage::ConvertBodies, 0, 0, mNumBodyChunks};
    case 2:
        return {Stage::ConvertManifolds, 0, 0, mNumManifoldChunks};
    default:
        break;
    }
    const int numSplits = mSplitter.GetNumSplits();
    const int step = int(inPhase - cNumSetUpPhases - 1);
    // With 3 splits, phase 10 is step 7: iteration 2, split 1. Without splits the test fails at
    // once, so nothing is divided by zero.
    if (step < numSplits * mNumIterations)
        return {Stage::Iterate, step / numSplits, step % numSplits, mChunksOfSplit[size_t(step % numSplits)]};
    return {Stage::Finish, 0, 0, mNumBodyChunks + mNumManifoldChunks};
}

bool LargeIsland::WorkOnChunk(uint32_t inPhase, int inThread, int inNumThreads, IslandSolver& ioScratch)
{
    const Phase phase = Describe(inPhase);
    // Thread 3 of 8 starts at chunk 7 of 20, then wraps around over the others.
    const int first = inThread * phase.mNumChunks / inNumThreads;
    for (int i = 0; i < phase.mNumChunks; ++i)
    {
        const int chunk = (first + i) % phase.mNumChunks;
        std::atomic<uint32_t>& claim = mChunkClaims[size_t(chunk)];
        // A claim holds the last phase that took the chunk: a thread that still sees an
        // earlier phase finds every chunk of it taken.
        uint32_t claimedIn = claim.load(std::memory_order_relaxed);
        if (claimedIn >= inPhase || !claim.compare_exchange_strong(claimedIn, inPhase, std::memory_order_relaxed))
            continue;
        Work(phase, chunk, inThread, ioScratch);
        FinishChunk(inPhase);
        return true;
    }
    return false;
}

void LargeIsland::Work(const Phase& inPhase, int inChunk, int inThread, IslandSolver& ioScratch)
{
    const auto range = [inChunk](int inPerChunk, int inCount) {
        // The last chunk is cut short: 600 bodies in chunks of 256 end with 512 to 600. For no
        // bodies the range is empty.
        const int begin = std::min(inCount, inChunk * inPerChunk);
        return std::pair(begin, std::min(inCount, begin + inPerChunk));
    };
    switch (inPhase.mStage)
    {
    case Stage::ConvertBodies:
    {
        const auto [begin, end] = range(cBodiesPerChunk, mGroup.mNumBodies);
        ioScratch.ConvertBodies(mGroup.mBodies + begin, end - begin, *mInfo);
        // The bodies must be taken before this thread converts another chunk into the same scratch
        // pool.
        mSolver->TakeBodies(ioScratch, mGroup.mBodies + begin, begin, end - begin);
        break;
    }
    case Stage::ConvertManifolds:
    {
        // Once per thread and step: a second BeginConversion would empty the rows that earlier
        // entries of mConvertedChunks refer to.
        if (mScratchHasBodies[size_t(inThread)] == 0)
        {
            ioScratch.BeginConversion(*mSolver);
            mScratchHasBodies[size_t(inThread)] = 1;
        }
        const auto [begin, end] = range(cManifoldsPerConversion, mGroup.mNumManifolds);
        ConvertedChunk& converted = mConvertedChunks[size_t(inChunk)];
        converted.mScratch = &ioScratch;
        converted.mBegin = ioScratch.GetRowCounts();
        ioScratch.ConvertManifolds(mOrderedManifolds.data() + begin, end - begin, *mInfo);
        converted.mEnd = ioScratch.GetRowCounts();
        break;
    }
    case Stage::Iterate:
    {
        const int splitBegin = mSplitter.SplitBegin(inPhase.mSplit);
        const int splitEnd = mSplitter.SplitBegin(inPhase.mSplit + 1);
        if (mSplitter.IsSerial(inPhase.mSplit))
            Iterate(inPhase.mIteration, splitBegin, splitEnd);
        else
        {
            const auto [begin, end] = range(cManifoldsPerChunk, splitEnd - splitBegin);
            Iterate(inPhase.mIteration, splitBegin + begin, splitBegin + end);
        }
        break;
    }
    case Stage::Finish:
    {
        if (inChunk < mNumBodyChunks)
        {
            const auto [begin, end] = range(cBodiesPerChunk, mGroup.mNumBodies);
            mSolver->FinishBodies(begin, end, *mInfo);
        }
        else
        {
            // Chunk numbers count the body chunks first: with 3 of them, chunk 5 writes back
            // conversion chunk 2.
            const ConvertedChunk& converted = mConvertedChunks[size_t(inChunk - mNumBodyChunks)];
            converted.mScratch->FinishContacts(converted.mBegin, converted.mEnd, *mInfo);
        }
        break;
    }
    }
}

void LargeIsland::Iterate(int inIteration, int inBegin, int inEnd)
{
    const bool penetration = mInfo->m_splitImpulse != 0;
    for (int i = inBegin; i < inEnd; ++i)
    {
        // Position 150 in split order lies in conversion chunk 2 as its entry 22, counted from
        // where that chunk began in the scratch solver's list.
        const ConvertedChunk& converted = mConvertedChunks[size_t(i / cManifoldsPerConversion)];
        IslandSolver& rows = *converted.mScratch;
        const IslandSolver::ManifoldRows& manifold =
            rows.GetManifoldRows()[size_t(converted.mBegin.mManifolds + i % cManifoldsPerConversion)];
        if (inIteration == 0)
            rows.WarmStart(manifold, *mSolver);
        else
        {
            if (penetration)
                rows.SolvePenetration(manifold, *mSolver);
            rows.SolveVelocities(manifold, *mSolver);
        }
    }
}

void LargeIsland::FinishChunk(uint32_t inPhase)
{
    // The release half publishes this chunk's results; the acquire half gives the thread
    // that opens the next phase those of every chunk before.
    const uint64_t before = mStatus.fetch_add(1, std::memory_order_acq_rel);
    // fetch_add returns the count before this chunk, so exactly one thread sees the total reached.
    if (uint32_t(before) + 1 != uint32_t(Describe(inPhase).mNumChunks))
        return;
    if (inPhase < mNumPhases)
    {
        // Sets the new phase and clears the count in one store. No increment can be lost, as all
        // chunks of the old phase have reported.
        mStatus.store(Status(inPhase + 1), std::memory_order_release);
        return;
    }
    // The pools are emptied before the done phase is published, while no chunk is still using
    // them.
    mSolver->EndFinish();
    mStatus.store(Status(cDonePhase), std::memory_order_release);
}

} // namespace JPH
