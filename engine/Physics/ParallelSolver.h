#pragma once

#include "engine/Physics/IslandSolver.h"
#include "engine/Physics/LargeIsland.h"
#include "engine/Physics/SolverIslands.h"

#include <atomic>
#include <memory>
#include <vector>

class btCollisionWorld;
class btDispatcher;
class btSimulationIslandManager;

namespace JPH {

class PhaseRunner;

/// The constraint solver of a step on all threads of the step, in one job per thread that
/// stays until everything is solved. Large islands are solved by all threads together, split
/// by split (LargeIsland); the other islands are solved whole, each group of them by
/// whichever thread takes it first, with the solver of that thread. Results do not depend on
/// the number of threads or on which thread solves what.
class ParallelSolver
{
public:
    /// Contact points that make an island large. Measured: islands of about 2700-3300 points
    /// (the benchmarks' plane of 500 and pile of 1000) solve 25-30 % faster split on 8 workers
    /// (up to a quarter slower on one); smaller ones stay whole, since every split costs a
    /// hand-over between threads however little it holds.
    static constexpr int cMinContactsToSplit = 1000;

    /// Builds the islands of ioWorld (putting the resting ones to sleep) and solves the awake ones.
    void Solve(btSimulationIslandManager& ioIslandManager, btCollisionWorld& ioWorld, btDispatcher& ioDispatcher,
        btTypedConstraint* const* inConstraints, int inNumConstraints, const btContactSolverInfo& inInfo,
        PhaseRunner& ioRunner);

private:
    /// Solves the next group that no thread took yet with inThread's solver; false when none is left.
    bool SolveNextSmallGroup(int inThread, const btContactSolverInfo& inInfo);

    SolverIslands mIslands;
    /// Per thread: the solver of the small groups it takes, the scratch solver of its share
    /// of a large island's set-up.
    std::vector<std::unique_ptr<IslandSolver>> mThreadSolvers;
    std::vector<std::unique_ptr<IslandSolver>> mScratchSolvers;
    std::vector<std::unique_ptr<LargeIsland>> mLargeIslands;
    std::atomic<size_t> mNextSmallGroup{0};
};

} // namespace JPH
