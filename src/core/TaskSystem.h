#pragma once

#include "core/NonCopyable.h"

#include "engine/Core/JobSystemWithBarrier.h"

#include <boost/pool/object_pool.hpp>
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <condition_variable>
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

    static TaskSystem& Get();

    ~TaskSystem() override;

    // Main thread only: starts or ends workers until there are count of them.
    void SetThreads(int count);
    // Ends and joins every worker, then discards what is still queued without running it.
    void Shutdown();
    // Brings back the wanted number of workers after a shut-down; does nothing off the main thread.
    void RestartAfterShutdown();

    void QueueTask(QueuedTask&& task);
    void QueueTaskFromBackgroundThread(QueuedTask&& task);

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

    void StartTaskThread();
    void EndTaskThread();
    void RunTaskThread(int index);
    // One pass over the queue; false when the worker took a Quit task.
    bool RunQueuePass(bool& tookTask);

    void Enqueue(QueuedTask&& task);
    void WakeWorkersForBatch(JPH::uint count);

    boost::object_pool<Job> jobPool;
    // Declared before the queue, whose destruction may free jobs.
    std::mutex jobPoolMutex;
    std::vector<std::thread> threads;
    moodycamel::ConcurrentQueue<QueuedTask> taskQueue;
    std::mutex threadsMutex;
    std::condition_variable taskNotify;
    std::unique_lock<std::mutex> threadsLock;
    std::atomic<int32_t> targetThreadCount{0};
    int32_t startedThreadCount = 0;
    std::atomic<bool> running{true};
};

} // namespace Quilex
