#include "engine/Core/JobSystemWithBarrier.h"

namespace JPH {

void JobSystemWithBarrier::BarrierImpl::AddJob(const JobHandle& inJob) { AddJobs(&inJob, 1); }

void JobSystemWithBarrier::BarrierImpl::AddJobs(const JobHandle* inHandles, uint inNumHandles)
{
    {
        std::lock_guard lock(mJobsMutex);
        for (uint i = 0; i < inNumHandles; ++i)
        {
            Job* job = inHandles[i].GetPtr();
            // A job that has already finished has nothing left to wait for.
            if (!job->SetBarrier(this))
                continue;
            job->AddRef();
            mAddedJobs.push_back(job);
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

void JobSystemWithBarrier::BarrierImpl::TakeAddedJobs(std::vector<Job*>& ioJobs)
{
    std::lock_guard lock(mJobsMutex);
    ioJobs.insert(ioJobs.end(), mAddedJobs.begin(), mAddedJobs.end());
    mAddedJobs.clear();
}

bool JobSystemWithBarrier::BarrierImpl::RunReadyJobs(std::vector<Job*>& ioJobs)
{
    bool ran = false;
    // From the back: the workers take the queue from the front, so the two rarely try the same job.
    for (size_t i = ioJobs.size(); i-- > 0;)
    {
        Job* job = ioJobs[i];
        if (!job->IsDone() && job->CanBeExecuted())
        {
            job->Execute();
            ran = true;
        }
        if (job->IsDone())
        {
            ioJobs[i] = ioJobs.back();
            ioJobs.pop_back();
            job->Release();
        }
    }
    return ran;
}

void JobSystemWithBarrier::BarrierImpl::Wait()
{
    std::vector<Job*> jobs;
    for (;;)
    {
        const uint64_t seen = mChanges.load(std::memory_order_acquire);
        TakeAddedJobs(jobs);
        if (RunReadyJobs(jobs))
            continue;
        const auto changed = [&] { return mChanges.load(std::memory_order_acquire) != seen; };
        if (jobs.empty())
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
