#pragma once

#include "engine/Core/JobSystem.h"

#include <atomic>
#include <mutex>
#include <semaphore>
#include <vector>

namespace JPH {

// Job system that owns a fixed set of barriers. A thread that waits on a barrier runs the
// barrier's ready jobs itself and sleeps only while none of them is ready.
class JobSystemWithBarrier : public JobSystem
{
public:
    JobSystemWithBarrier() = default;
    explicit JobSystemWithBarrier(uint inMaxBarriers) { Init(inMaxBarriers); }
    ~JobSystemWithBarrier() override;

    JobSystemWithBarrier(const JobSystemWithBarrier&) = delete;
    JobSystemWithBarrier& operator=(const JobSystemWithBarrier&) = delete;

    // Creates the barriers; called once, before any barrier is asked for.
    void Init(uint inMaxBarriers);

    // Null when all barriers are taken.
    Barrier* CreateBarrier() override;
    void DestroyBarrier(Barrier* inBarrier) override;
    // Returns once every job added to the barrier is done; the barrier then holds no job.
    void WaitForJobs(Barrier* inBarrier) override;

private:
    class BarrierImpl final : public Barrier
    {
    public:
        void AddJob(const JobHandle& inJob) override;
        void AddJobs(const JobHandle* inHandles, uint inNumHandles) override;

        void Wait();

        std::atomic<bool> mInUse{false};

    protected:
        void OnJobFinished(Job* inJob) override;

    private:
        // Gives back the references of done jobs and picks the ready ones.
        void CollectReadyJobs(std::vector<Job*>& outReady);

        std::mutex mJobsMutex;
        // One reference per job, held until the waiting thread sees it done.
        std::vector<Job*> mJobs;
        // Released whenever a job finishes or a ready job arrives; extra releases only
        // make the waiting thread look once more.
        std::counting_semaphore<> mSemaphore{0};
    };

    BarrierImpl* mBarriers = nullptr;
    uint mMaxBarriers = 0;
};

} // namespace JPH
