#include "engine/Physics/LargeIsland.h"

#include <algorithm>

namespace JPH {

namespace {

// Manifolds a thread claims at once in a parallel split.
constexpr int cManifoldsPerChunk = 16;

} // namespace

LargeIsland::LargeIsland() : mSolver(std::make_unique<IslandSolver>()) {}

void LargeIsland::Reset(const IslandSolver::Group& inGroup, int inNumObjects, const btContactSolverInfo& inInfo)
{
    mGroup = inGroup;
    mNumObjects = inNumObjects;
    mInfo = &inInfo;
    mStatus.store(Status(cSetUpPhase), std::memory_order_relaxed);
    mSetUpClaimed.store(false, std::memory_order_relaxed);
}

void LargeIsland::SetUp()
{
    mSplitter.Split(mGroup.mManifolds, mGroup.mNumManifolds, mNumObjects);
    mOrderedManifolds.clear();
    for (uint32_t manifold : mSplitter.GetOrder())
        mOrderedManifolds.push_back(mGroup.mManifolds[manifold]);
    mGroup.mManifolds = mOrderedManifolds.data();
    mSolver->SetUp(mGroup, *mInfo);
    const int numSplits = mSplitter.GetNumSplits();
    mChunksOfSplit.resize(size_t(numSplits));
    int maxChunks = 0;
    for (int split = 0; split < numSplits; ++split)
    {
        const int size = SplitSize(split);
        mChunksOfSplit[size_t(split)] =
            mSplitter.IsSerial(split) ? 1 : (size + cManifoldsPerChunk - 1) / cManifoldsPerChunk;
        maxChunks = std::max(maxChunks, mChunksOfSplit[size_t(split)]);
    }
    if (mChunkClaims.size() < size_t(maxChunks))
        mChunkClaims = std::vector<std::atomic<uint32_t>>(size_t(maxChunks));
    for (std::atomic<uint32_t>& claim : mChunkClaims)
        claim.store(0, std::memory_order_relaxed);
    mNumIterations = std::max(1, mInfo->m_numIterations);
    mNumPhases = uint32_t(numSplits * mNumIterations);
    if (numSplits == 0)
    {
        mSolver->Finish(mGroup, *mInfo);
        mStatus.store(Status(cDonePhase), std::memory_order_release);
        return;
    }
    mStatus.store(Status(1), std::memory_order_release);
}

int LargeIsland::NumChunks(int inSplit) const { return mChunksOfSplit[size_t(inSplit)]; }

int LargeIsland::SplitSize(int inSplit) const
{
    return mSplitter.SplitBegin(inSplit + 1) - mSplitter.SplitBegin(inSplit);
}

bool LargeIsland::SolveChunk(uint32_t inPhase, int inThread, int inNumThreads)
{
    const int split = int(inPhase - 1) % mSplitter.GetNumSplits();
    const int numChunks = NumChunks(split);
    const int first = inThread * numChunks / inNumThreads;
    for (int i = 0; i < numChunks; ++i)
    {
        const int chunk = (first + i) % numChunks;
        std::atomic<uint32_t>& claim = mChunkClaims[size_t(chunk)];
        // A claim holds the last phase that took the chunk: a thread that still sees an
        // earlier phase finds every chunk of it taken.
        uint32_t claimedIn = claim.load(std::memory_order_relaxed);
        if (claimedIn >= inPhase || !claim.compare_exchange_strong(claimedIn, inPhase, std::memory_order_relaxed))
            continue;
        const int splitBegin = mSplitter.SplitBegin(split);
        const int splitEnd = mSplitter.SplitBegin(split + 1);
        const int begin = mSplitter.IsSerial(split) ? splitBegin : splitBegin + chunk * cManifoldsPerChunk;
        const int end = mSplitter.IsSerial(split) ? splitEnd : std::min(splitEnd, begin + cManifoldsPerChunk);
        SolveManifolds(begin, end, mInfo->m_splitImpulse != 0);
        FinishChunk(inPhase);
        return true;
    }
    return false;
}

void LargeIsland::SolveManifolds(int inBegin, int inEnd, bool inPenetration)
{
    const std::vector<IslandSolver::ManifoldRows>& rows = mSolver->GetManifoldRows();
    for (int i = inBegin; i < inEnd; ++i)
    {
        const IslandSolver::ManifoldRows& manifold = rows[size_t(i)];
        if (inPenetration)
            mSolver->SolvePenetration(manifold);
        mSolver->SolveVelocities(manifold);
    }
}

void LargeIsland::FinishChunk(uint32_t inPhase)
{
    // The release half publishes this chunk's results; the acquire half gives the thread
    // that opens the next phase those of every chunk before.
    const uint64_t before = mStatus.fetch_add(1, std::memory_order_acq_rel);
    const int split = int(inPhase - 1) % mSplitter.GetNumSplits();
    if (uint32_t(before) + 1 != uint32_t(NumChunks(split)))
        return;
    if (inPhase < mNumPhases)
    {
        mStatus.store(Status(inPhase + 1), std::memory_order_release);
        return;
    }
    mSolver->Finish(mGroup, *mInfo);
    mStatus.store(Status(cDonePhase), std::memory_order_release);
}

} // namespace JPH
