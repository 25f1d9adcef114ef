#include "engine/Physics/ParallelSolver.h"

#include "engine/Core/PhaseRunner.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>

namespace JPH {

namespace {

// Manifolds and constraints that make a group of small islands; fewer would cost more in
// hand-overs than they take to solve (Bullet batches islands the same way).
constexpr int cMinGroupSize = 128;

} // namespace

void ParallelSolver::Solve(btSimulationIslandManager& ioIslandManager, btCollisionWorld& ioWorld,
    btDispatcher& ioDispatcher, btTypedConstraint* const* inConstraints, int inNumConstraints,
    const btContactSolverInfo& inInfo, PhaseRunner& ioRunner)
{
    mIslands.Build(
        ioIslandManager, ioWorld, ioDispatcher, inConstraints, inNumConstraints, cMinContactsToSplit, cMinGroupSize);
    const std::vector<IslandSolver::Group>& large = mIslands.GetLargeGroups();
    const size_t numSmall = mIslands.GetSmallGroups().size();
    if (large.empty() && numSmall == 0)
        return;

    // Every thread helps with a large island; small groups need no more threads than there are groups.
    const int maxThreads = ioRunner.GetMaxConcurrency();
    const int numThreads = large.empty() ? int(std::min<size_t>(size_t(maxThreads), numSmall)) : maxThreads;
    while (mThreadSolvers.size() < size_t(numThreads))
        mThreadSolvers.push_back(std::make_unique<IslandSolver>());
    while (!large.empty() && mScratchSolvers.size() < size_t(numThreads))
        mScratchSolvers.push_back(std::make_unique<IslandSolver>());
    while (mLargeIslands.size() < large.size())
        mLargeIslands.push_back(std::make_unique<LargeIsland>());
    for (size_t i = 0; i < large.size(); ++i)
        mLargeIslands[i]->Reset(large[i], ioWorld.getNumCollisionObjects(), numThreads, inInfo);
    mNextSmallGroup.store(0, std::memory_order_relaxed);

    ioRunner.RunParallel("Solve", numThreads, [&](int inThread) {
        const auto help = [&] { return SolveNextSmallGroup(inThread, inInfo); };
        for (size_t i = 0; i < large.size(); ++i)
            mLargeIslands[i]->Solve(inThread, numThreads, *mScratchSolvers[size_t(inThread)], help);
        while (SolveNextSmallGroup(inThread, inInfo))
        {
        }
    });
}

bool ParallelSolver::SolveNextSmallGroup(int inThread, const btContactSolverInfo& inInfo)
{
    const std::vector<IslandSolver::Group>& groups = mIslands.GetSmallGroups();
    const size_t next = mNextSmallGroup.fetch_add(1, std::memory_order_relaxed);
    if (next >= groups.size())
        return false;
    mThreadSolvers[size_t(inThread)]->Solve(groups[next], inInfo);
    return true;
}

} // namespace JPH
