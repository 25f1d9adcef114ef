#pragma once

#include "core/JobPool.h"
#include "core/NonCopyable.h"
#include "core/TaskQueue.h"

#include "engine/Core/JobSystemWithBarrier.h"
#include "engine/Core/WakeUpSignal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Quilex {

// The module's worker pool: one lock-free task queue drained by named worker threads.
// It is also the engine's job system, so physics jobs run on the same workers, and the
// thread that waits on an update helps running them.
class TaskSystem : public JPH::JobSystemWithBarrier, public NonCopyable
{
public:
    // Tag of the task that ends the worker that takes it.
    struct QuitSentinel
    {
    };

    // One unit of work of one kind; owns its payload.
    class QueuedTask
    {
    public:
        enum class Type : uint8_t
        {
            Empty = 0,
            Quit = 1,
            FunctionPointer = 2,
            Function = 3,
            Job = 4,
        };

        QueuedTask() : type(Type::Empty) {}
        explicit QueuedTask(void (*fn)()) : functionPointer(fn), type(Type::FunctionPointer) {}
        explicit QueuedTask(std::function<void()> fn) : function(std::move(fn)), type(Type::Function) {}
        // Holds one reference to the job.
        explicit QueuedTask(JPH::JobSystem::Job* job);
        explicit QueuedTask(QuitSentinel) : type(Type::Quit) {}

        QueuedTask(QueuedTask&& other) noexcept;
        QueuedTask& operator=(QueuedTask&& other) noexcept;
        ~QueuedTask() { ReleaseCurrentData(); }

        // Gives the payload back (a job's reference, a callable uncalled); the task is Empty after.
        void ReleaseCurrentData();

        // Runs the task; a job runs only if it is ready and no thread has run it yet.
        void Invoke() const;

        Type GetType() const { return type; }

    private:
        // Takes other's payload into this task's storage, which holds none.
        void MoveDataFromOther(QueuedTask&& other);

        union
        {
            void (*functionPointer)();
            std::function<void()> function;
            JPH::JobSystem::Job* job;
        };
        Type type;
    };

    // Most workers the pool runs; a larger count is lowered to it.
    static constexpr int cMaxThreads = 64;

    // Creating the task system fixes no main thread.
    static TaskSystem& Get();

    ~TaskSystem() override;

    // Main thread only: starts or ends workers until there are count of them. A worker that
    // cannot be started is reported; the pool then keeps the workers it has.
    void SetThreads(int count);
    // Ends and joins every worker, then discards what is still queued without running it.
    void Shutdown();
    // Brings back the wanted number of workers after a shut-down; does nothing off the main thread.
    void RestartAfterShutdown();

    void QueueTask(QueuedTask&& task);
    void QueueTaskFromBackgroundThread(QueuedTask&& task);

    // Makes the calling thread the main thread unless a main thread is fixed already.
    static void FixMainThread();
    static bool IsOnMainThread();
    // Aborts the process off the main thread.
    static void AssertIsMainThread();

    // The wanted number of workers.
    int GetMaxConcurrency() const override;
    JobHandle CreateJob(const char* name, JPH::ColorArg color, const JobFunction& jobFunction,
        JPH::uint32 numDependencies = 0) override;

protected:
    void QueueJob(Job* job) override;
    void QueueJobs(Job** jobs, JPH::uint count) override;
    void FreeJob(Job* job) override;

private:
    TaskSystem();

    // Called with threadsLock held.
    void ChangeThreadCount(int count);
    // False, with an error message, when the thread could not be started.
    bool StartTaskThread();
    void EndTaskThread();
    void RunTaskThread(int index);
    // One pass over the queue; false when the worker took a Quit task.
    bool RunQueuePass(bool& tookTask);
    // A worker that took a Quit task leaves its id for JoinEndedThreads.
    void ReportEnded();
    // Joins and forgets the workers that ended at a Quit task, so that ended threads do not
    // pile up while the count goes up and down. Called with threadsLock held.
    void JoinEndedThreads();

    void Enqueue(QueuedTask&& task);
    void WakeWorkersForBatch(JPH::uint count);

    // Declared before the queue, whose destruction may free jobs.
    JobPool jobPool;
    // Workers started and not yet joined, in start order.
    std::vector<std::thread> threads;
    std::mutex endedThreadsMutex;
    std::vector<std::thread::id> endedThreads;
    TaskQueue<QueuedTask> taskQueue;
    std::mutex threadsMutex;
    // Idle workers sleep on it; the workers never take threadsMutex to sleep, so they keep
    // draining the queue while SetThreads holds it.
    JPH::WakeUpSignal taskNotify;
    std::unique_lock<std::mutex> threadsLock;
    std::atomic<int32_t> targetThreadCount{0};
    int32_t startedThreadCount = 0;
    std::atomic<bool> running{true};
};

} // namespace Quilex
