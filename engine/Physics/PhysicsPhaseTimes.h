#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// Wall-clock seconds that the updates spent in each phase of their steps, summed over the
/// steps since the last reset.
struct PhysicsPhaseTimes
{
    /// Bounds of the moved bodies and the search for new and ended pairs.
    double mBroadPhase = 0.0;
    /// Contacts of each pair, the contact listener's calls and the manifold order.
    double mNarrowPhase = 0.0;
    /// Velocities, the constraint solver and the new positions.
    double mSolver = 0.0;
    /// Islands, sleep timers and activation reports.
    double mIslandsAndSleeping = 0.0;
    /// The step listeners (the host's work of each step) and setting the update up.
    double mBookkeeping = 0.0;
    uint64 mNumSteps = 0;
};

} // namespace JPH
