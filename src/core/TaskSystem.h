#pragma once

#include "core/JobPool.h"
#include "core/NonCopyable.h"
#include "core/TaskQueue.h"
#include "engine/Core/JobSystemWithBarrier.h"
#include "engine/Core/WakeUpSignal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Quilex {

/// The module's worker pool: one lock-free task queue drained by named worker threads.
/// It is also the engine's job system, so physics jobs run on the same workers, and the
/// thread that waits on an update helps running them.
class TaskSystem : public JPH::JobSystemWithBarrier, public NonCopyable
{
public:
    /// One unit of work of one kind; owns its payload. Move-only.
    class QueuedTask
    {
    public:
        /// The payload, which decides what Invoke does.
        enum class Type : uint8_t
        {
            /// Nothing; Invoke does nothing.
            Empty = 0,
            /// A plain function, called without arguments.
            FunctionPointer = 2,
            /// A std::function that the task owns.
            Function = 3,
            /// An engine job, of which the task holds one reference.
            Job = 4,
        };

        /// An Empty task, such as a target for dequeuing.
        QueuedTask() : type(Type::Empty) {}
        /// Calls fn when run.
        explicit QueuedTask(void (*fn)()) : functionPointer(fn), type(Type::FunctionPointer) {}
        /// Owns fn and calls it when run.
        explicit QueuedTask(std::function<void()> fn) : function(std::move(fn)), type(Type::Function) {}
        /// Holds one reference to the job.
        explicit QueuedTask(JPH::JobSystem::Job* job);

        /// Takes other's payload; other is Empty after, or a Function task with an empty callable.
        QueuedTask(QueuedTask&& other) noexcept;
        /// Gives back this task's payload, then takes other's as the move constructor does.
        QueuedTask& operator=(QueuedTask&& other) noexcept;
        /// Gives back the payload, as ReleaseCurrentData does.
        ~QueuedTask() { ReleaseCurrentData(); }

        /// Gives the payload back (a job's reference, a callable uncalled); the task is Empty after.
        void ReleaseCurrentData();

        /// Runs the task; a job runs only if it is ready and no thread has run it yet.
        void Invoke() const;

        /// The kind of payload.
        Type GetType() const { return type; }

    private:
        /// Takes other's payload into this task's storage, which holds none.
        void MoveDataFromOther(QueuedTask&& other);

        union
        {
            void (*functionPointer)();
            std::function<void()> function;
            JPH::JobSystem::Job* job;
        };
        Type type;
    };

    /// Most workers the pool runs; a larger count is lowered to it.
    static constexpr int cMaxThreads = 64;

    /// The process-wide task system, created with one worker on first use; creating it fixes
    /// no main thread.
    static TaskSystem& Get();

    /// Shuts down: ends and joins every worker.
    ~TaskSystem() override;

    /// Main thread only (aborts elsewhere; fixes the main thread when none is): starts or ends
    /// workers until there are count of them, count kept within 1 to cMaxThreads (logged). A
    /// worker that cannot be started is reported; the pool then keeps the workers it has.
    /// Never waits: an ended worker finishes the task it runs, then its thread goes, and it is
    /// joined by a later call.
    void SetThreads(int count);
    /// Ends and joins every worker; then runs the functions still queued on the calling thread
    /// and releases the job entries, whose jobs the threads waiting on their barriers run.
    void Shutdown();
    /// Brings back the wanted number of workers after a shut-down; does nothing off the main thread.
    void RestartAfterShutdown();

    /// Queues the task and wakes one worker; any thread. While the queue stays full, and while
    /// there is no worker to take it (after a shut-down), the calling thread runs the task itself.
    void QueueTask(QueuedTask&& task);
    /// The same as QueueTask, for callers off the main thread.
    void QueueTaskFromBackgroundThread(QueuedTask&& task);

    /// Makes the calling thread the main thread unless a main thread is fixed already; once
    /// fixed it stays, also after that thread has ended.
    static void FixMainThread();
    /// Whether the calling thread is the one that FixMainThread fixed.
    static bool IsOnMainThread();
    /// Logs an error and aborts the process off the main thread.
    static void AssertIsMainThread();

    /// The wanted number of workers, by which the engine divides its work.
    int GetMaxConcurrency() const override;
    /// A job in the pool's memory, queued at once when it has no dependencies; throws
    /// std::bad_alloc when the pool cannot grow.
    JobHandle CreateJob(const char* name, JPH::ColorArg color, const JobFunction& jobFunction,
        JPH::uint32 numDependencies = 0) override;

protected:
    /// Queues one ready engine job and wakes one worker.
    void QueueJob(Job* job) override;
    /// Queues the ready jobs, then wakes one worker, two for four jobs, every worker for more.
    void QueueJobs(Job** jobs, JPH::uint count) override;
    /// Destroys a job whose last reference went and returns its memory to the pool.
    void FreeJob(Job* job) override;

private:
    /// One worker thread and the flags through which the pool and the thread end it.
    struct Worker
    {
        std::thread thread;
        /// Set by the main thread; the worker ends before it takes another task.
        std::atomic<bool> stopRequested{false};
        /// Set by the worker as its last act, so that joining it waits no longer than that.
        std::atomic<bool> ended{false};
    };

    TaskSystem();

    /// Main thread only.
    void ChangeThreadCount(int count);
    /// False, with an error message, when the thread could not be started.
    bool StartTaskThread();
    /// Tells the newest worker that is still counted to end; takes no lock and queues nothing.
    void EndTaskThread();
    void RunTaskThread(Worker& worker);
    bool KeepsRunning(const Worker& worker) const;
    /// One pass over the queue; stops early once the worker is to end.
    void RunQueuePass(const Worker& worker, bool& tookTask);
    /// Joins and forgets the workers that have ended, so that ended threads do not pile up
    /// while the count goes up and down.
    void JoinEndedWorkers();

    void Enqueue(QueuedTask&& task);
    void WakeWorkersForBatch(JPH::uint count);

    /// Declared before the queue, whose destruction may free jobs.
    JobPool jobPool;
    /// Workers started and not yet joined, in start order; touched by the main thread only (and
    /// by the destructor at exit).
    std::vector<std::unique_ptr<Worker>> workers;
    TaskQueue<QueuedTask> taskQueue;
    /// Idle workers sleep on it.
    JPH::WakeUpSignal taskNotify;
    std::atomic<int32_t> targetThreadCount{0};
    /// Workers started and not told to end; read by producers to see whether any will take a task.
    std::atomic<int32_t> startedThreadCount{0};
    std::atomic<bool> running{true};
};

} // namespace Quilex
