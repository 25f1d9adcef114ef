/*
 * Moves a job through its life with one atomic word: mNumDependencies counts down to zero, then
 * takes the executing value and finally the done value. A second atomic holds the barrier to
 * notify. The reference count is separate from both and decides when the job goes back to its job
 * system.
 */
#include "engine/Core/JobSystem.h"

#include <vector>

namespace JPH {

JobSystem::Job::Job([[maybe_unused]] const char* inJobName, [[maybe_unused]] ColorArg inColor, JobSystem* inJobSystem,
    const JobFunction& inJobFunction, uint32 inNumDependencies)
    : mJobSystem(inJobSystem), mJobFunction(inJobFunction), mNumDependencies(inNumDependencies)
{
}

void JobSystem::Job::Release()
{
    if (mReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        mJobSystem->FreeJob(this);
}

void JobSystem::Job::AddDependency(int inCount)
{
    mNumDependencies.fetch_add(static_cast<uint32>(inCount), std::memory_order_relaxed);
}

bool JobSystem::Job::RemoveDependencyWithoutQueueing(int inCount)
{
    const uint32 count = static_cast<uint32>(inCount);
    // fetch_sub returns the count from before the subtraction, so only the removal that reaches
    // zero gets true. With 2 left, two single removals see 2 and 1, and the second one queues the
    // job.
    return mNumDependencies.fetch_sub(count, std::memory_order_acq_rel) == count;
}

void JobSystem::Job::RemoveDependency(int inCount)
{
    if (RemoveDependencyWithoutQueueing(inCount))
        mJobSystem->QueueJob(this);
}

bool JobSystem::Job::SetBarrier(Barrier* inBarrier)
{
    intptr_t expected = 0;
    // The swap succeeds only from 0, so it also fails when a barrier is already set.
    return mBarrier.compare_exchange_strong(expected, reinterpret_cast<intptr_t>(inBarrier), std::memory_order_relaxed);
}

void JobSystem::Job::Execute()
{
    uint32 ready = 0;
    // Both a queue and a waiting barrier may try the same job; whoever comes second finds a
    // nonzero value and returns.
    if (!mNumDependencies.compare_exchange_strong(ready, cExecutingState, std::memory_order_acquire))
        return;

    mJobFunction();

    // Taking the barrier and marking it done is one step, so a barrier added meanwhile is
    // either told below or learns from SetBarrier that the job is done.
    const intptr_t barrier = mBarrier.exchange(cBarrierDoneState, std::memory_order_acquire);
    // This must precede OnJobFinished, because a woken barrier drops only jobs whose IsDone is
    // true.
    mNumDependencies.store(cDoneState, std::memory_order_release);
    if (barrier != 0)
        reinterpret_cast<Barrier*>(barrier)->OnJobFinished(this);
}

void JobSystem::JobHandle::RemoveDependencies(JobHandle* inHandles, uint inNumHandles, int inCount)
{
    if (inNumHandles == 0)
        return;
    std::vector<Job*> ready;
    ready.reserve(inNumHandles);
    for (uint i = 0; i < inNumHandles; ++i)
        if (inHandles[i]->RemoveDependencyWithoutQueueing(inCount))
            ready.push_back(inHandles[i].GetPtr());
    // The batch goes to the first handle's job system, so all handles must share it.
    if (!ready.empty())
        inHandles[0].GetPtr()->GetJobSystem()->QueueJobs(ready.data(), static_cast<uint>(ready.size()));
}

} // namespace JPH
