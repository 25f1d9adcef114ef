#include "engine/Core/JobSystemWithBarrier.h"

namespace JPH {

void JobSystemWithBarrier::BarrierImpl::AddJob(const JobHandle& inJob)
{
    Job* job = inJob.GetPtr();
    // A job that has already finished has nothing left to wait for.
    if (!job->SetBarrier(this))
        return;
    job->AddRef();
    {
        std::lock_guard lock(mJobsMutex);
        mJobs.push_back(job);
    }
    if (job->CanBeExecuted())
        mSemaphore.release();
}

void JobSystemWithBarrier::BarrierImpl::AddJobs(const JobHandle* inHandles, uint inNumHandles)
{
    for (uint i = 0; i < inNumHandles; ++i)
        AddJob(inHandles[i]);
}

void JobSystemWithBarrier::BarrierImpl::OnJobFinished(Job*) { mSemaphore.release(); }

void JobSystemWithBarrier::BarrierImpl::CollectReadyJobs(std::vector<Job*>& outReady)
{
    std::vector<Job*> done;
    {
        std::lock_guard lock(mJobsMutex);
        std::erase_if(mJobs, [&](Job* job) {
            if (!job->IsDone())
            {
                if (job->CanBeExecuted())
                    outReady.push_back(job);
                return false;
            }
            done.push_back(job);
            return true;
        });
    }
    // Outside the lock: a release may free the job, which its job system may lock for.
    for (Job* job : done)
        job->Release();
}

void JobSystemWithBarrier::BarrierImpl::Wait()
{
    std::vector<Job*> ready;
    for (;;)
    {
        ready.clear();
        CollectReadyJobs(ready);
        if (!ready.empty())
        {
            // The barrier keeps its references until the next collection, so the pointers stay valid.
            for (Job* job : ready)
                job->Execute();
            continue;
        }
        {
            std::lock_guard lock(mJobsMutex);
            if (mJobs.empty())
                break;
        }
        mSemaphore.acquire();
    }
    // Wake-ups left over from this round would only cost the next one an extra look.
    while (mSemaphore.try_acquire())
    {
    }
}

JobSystemWithBarrier::~JobSystemWithBarrier() { delete[] mBarriers; }

void JobSystemWithBarrier::Init(uint inMaxBarriers)
{
    mBarriers = new BarrierImpl[inMaxBarriers];
    mMaxBarriers = inMaxBarriers;
}

JobSystem::Barrier* JobSystemWithBarrier::CreateBarrier()
{
    for (uint i = 0; i < mMaxBarriers; ++i)
    {
        bool expected = false;
        if (mBarriers[i].mInUse.compare_exchange_strong(expected, true))
            return &mBarriers[i];
    }
    return nullptr;
}

void JobSystemWithBarrier::DestroyBarrier(Barrier* inBarrier)
{
    static_cast<BarrierImpl*>(inBarrier)->mInUse.store(false);
}

void JobSystemWithBarrier::WaitForJobs(Barrier* inBarrier) { static_cast<BarrierImpl*>(inBarrier)->Wait(); }

} // namespace JPH
