#include "engine/Core/PhaseRunner.h"

namespace JPH {

PhaseRunner::~PhaseRunner()
{
    if (mBarrier != nullptr)
        mJobSystem->DestroyBarrier(mBarrier);
}

bool PhaseRunner::HasBarrier()
{
    if (!mTriedBarrier)
    {
        mTriedBarrier = true;
        mBarrier = mJobSystem != nullptr ? mJobSystem->CreateBarrier() : nullptr;
    }
    return mBarrier != nullptr;
}

int PhaseRunner::GetMaxConcurrency() { return HasBarrier() ? std::max(1, mJobSystem->GetMaxConcurrency()) : 1; }

int PhaseRunner::NumJobsFor(size_t inCount, size_t inMinPerJob)
{
    // The jobs take their items in batches until none are left, so one job per thread
    // balances the load.
    const size_t maxJobs = size_t(GetMaxConcurrency());
    return int(std::clamp<size_t>(inCount / std::max<size_t>(1, inMinPerJob), 1, maxJobs));
}

} // namespace JPH
