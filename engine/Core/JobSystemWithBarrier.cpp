#include "engine/Core/JobSystemWithBarrier.h"

namespace JPH {

void JobSystemWithBarrier::BarrierImpl::AddJob(const JobHandle& inJob) { AddJobs(&inJob, 1); }

void JobSystemWithBarrier::BarrierImpl::AddJobs(const JobHandle* inHandles, uint inNumHandles)
{
    {
        std::lock_guard lock(mJobsMutex);
        mJobs.reserve(mJobs.size() + inNumHandles);
        for (uint i = 0; i < inNumHandles; ++i)
        {
            Job* job = inHandles[i].GetPtr();
            // A job that has already finished has nothing left to wait for.
            if (!job->SetBarrier(this))
                continue;
            job->AddRef();
            mJobs.push_back(job);
        }
    }
    SignalChange();
}

void JobSystemWithBarrier::BarrierImpl::OnJobFinished(Job*) { SignalChange(); }

void JobSystemWithBarrier::BarrierImpl::SignalChange()
{
    mChanges.fetch_add(1, std::memory_order_release);
    mWaiterSignal.WakeOne();
}

uint JobSystemWithBarrier::BarrierImpl::DropDoneAndFindReady(Job** outReady, bool& outPending)
{
    std::lock_guard lock(mJobsMutex);
    uint numReady = 0;
    // From the back: the workers take the queue from the front, so the two rarely try the same job.
    for (size_t i = mJobs.size(); i-- > 0;)
    {
        Job* job = mJobs[i];
        if (job->IsDone())
        {
            mJobs[i] = mJobs.back();
            mJobs.pop_back();
            job->Release();
        }
        else if (numReady < cMaxReadyPerLook && job->CanBeExecuted())
            outReady[numReady++] = job;
    }
    outPending = !mJobs.empty();
    return numReady;
}

void JobSystemWithBarrier::BarrierImpl::Wait()
{
    Job* ready[cMaxReadyPerLook];
    for (;;)
    {
        const uint64_t seen = mChanges.load(std::memory_order_acquire);
        bool pending = false;
        // The barrier's references keep the ready jobs alive while they run here.
        const uint numReady = DropDoneAndFindReady(ready, pending);
        if (numReady > 0)
        {
            for (uint i = 0; i < numReady; ++i)
                ready[i]->Execute();
            continue;
        }
        const auto changed = [&] { return mChanges.load(std::memory_order_acquire) != seen; };
        if (!pending)
        {
            // A job that finished after the look above may have added another one.
            if (!changed())
                break;
            continue;
        }
        mWaiterSignal.Sleep(changed);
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
