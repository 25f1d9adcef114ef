#pragma once

#include "engine/Core/JobSystem.h"
#include "engine/Core/WakeUpSignal.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace JPH {

/// Job system that owns a fixed set of barriers. A thread that waits on a barrier runs the
/// barrier's ready jobs itself and sleeps only while none of them is ready.
class JobSystemWithBarrier : public JobSystem
{
public:
    /// Without barriers; call Init before the first CreateBarrier.
    JobSystemWithBarrier() = default;
    /// With inMaxBarriers barriers ready for use.
    explicit JobSystemWithBarrier(uint inMaxBarriers) { Init(inMaxBarriers); }
    /// Frees the barriers; none may be in use any more.
    ~JobSystemWithBarrier() override;

    /// Not copyable: it owns its barriers.
    JobSystemWithBarrier(const JobSystemWithBarrier&) = delete;
    JobSystemWithBarrier& operator=(const JobSystemWithBarrier&) = delete;

    /// Creates the barriers; called once, before any barrier is asked for.
    void Init(uint inMaxBarriers);

    /// Null when all barriers are taken.
    Barrier* CreateBarrier() override;
    /// Marks the barrier free for the next CreateBarrier; wait for its jobs first.
    void DestroyBarrier(Barrier* inBarrier) override;
    /// Returns once every job added to the barrier is done; the barrier then holds no job.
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
        /// Most ready jobs that the waiting thread takes from one look at the list.
        static constexpr uint cMaxReadyPerLook = 32;

        /// Gives back the barrier's references of the done jobs, which leave the list, and
        /// puts up to cMaxReadyPerLook ready jobs into outReady; returns their number.
        /// outPending tells whether any job is left.
        uint DropDoneAndFindReady(Job** outReady, bool& outPending);
        /// Tells the waiting thread that a job was added or finished.
        void SignalChange();

        std::mutex mJobsMutex;
        /// Jobs added and not yet seen done by the waiting thread, one reference each. Only
        /// AddJobs allocates, before it changes anything, so waiting never fails.
        std::vector<Job*> mJobs;
        /// Counts additions and finished jobs, so the waiting thread sleeps only while
        /// nothing changed since it last looked.
        std::atomic<uint64_t> mChanges{0};
        WakeUpSignal mWaiterSignal;
    };

    BarrierImpl* mBarriers = nullptr;
    uint mMaxBarriers = 0;
};

} // namespace JPH
