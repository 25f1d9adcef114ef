#include "core/TaskSystem.h"

#include "core/Logger.h"
#include "core/ThreadNames.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

namespace Quilex {

namespace {

constexpr size_t cQueueCapacity = 1024;
constexpr int cMainThreadValue = 42;
constexpr int cPassesAfterWork = 20;
constexpr auto cIdleWait = std::chrono::milliseconds(8);
// Tries to enqueue before running a task on the producer: a consumer may be freeing a slot.
constexpr int cEnqueueAttempts = 3;

thread_local int32_t mainThreadMarker = 0;
std::atomic<bool> mainThreadFixed{false};
std::atomic<int> nextThreadIndex{0};

// Runs a task; an exception is reported and passed on, which ends a worker's process.
void RunTask(const TaskSystem::QueuedTask& task)
{
    try
    {
        task.Invoke();
    }
    catch (const std::exception& exception)
    {
        Logger::Get().Log(std::string("Background task exception: ") + exception.what(), LogLevel::Error);
        throw;
    }
}

// Runs the task on the calling thread; the task's payload goes with it.
void RunHere(TaskSystem::QueuedTask&& task)
{
    const TaskSystem::QueuedTask local(std::move(task));
    RunTask(local);
}

} // namespace

TaskSystem& TaskSystem::Get()
{
    // The logger is created first so that it outlives the task system, whose destructor logs.
    Logger::Get();
    static TaskSystem taskSystem;
    return taskSystem;
}

TaskSystem::TaskSystem() : taskQueue(cQueueCapacity)
{
    Init(8);
    ChangeThreadCount(1);
}

TaskSystem::~TaskSystem() { Shutdown(); }

void TaskSystem::FixMainThread()
{
    bool fixed = false;
    if (mainThreadFixed.compare_exchange_strong(fixed, true))
        mainThreadMarker = cMainThreadValue;
}

bool TaskSystem::IsOnMainThread() { return mainThreadMarker == cMainThreadValue; }

void TaskSystem::AssertIsMainThread()
{
    if (IsOnMainThread())
        return;
    Logger::Get().LogError("Operation that should have been on the main thread is not ran on the main thread");
    std::abort();
}

void TaskSystem::SetThreads(int count)
{
    // Without a start-up, the first call that only the main thread may make fixes it.
    FixMainThread();
    AssertIsMainThread();
    if (count < 1)
    {
        Logger::Get().Log("Thread count can't be less than 1", LogLevel::Error);
        count = 1;
    }
    else if (count > cMaxThreads)
    {
        Logger::Get().Log("Thread count can't be more than " + std::to_string(cMaxThreads), LogLevel::Warning);
        count = cMaxThreads;
    }
    if (!running)
    {
        Logger::Get().Log("Task executor has already been shutdown", LogLevel::Error);
        return;
    }
    ChangeThreadCount(count);
}

void TaskSystem::ChangeThreadCount(int count)
{
    JoinEndedWorkers();
    targetThreadCount = count;
    while (targetThreadCount > startedThreadCount)
    {
        if (!StartTaskThread())
        {
            targetThreadCount = startedThreadCount.load();
            return;
        }
    }
    while (targetThreadCount < startedThreadCount)
        EndTaskThread();
    // Ending workers may be asleep: each wakes, sees its flag and ends.
    taskNotify.WakeAll();
}

bool TaskSystem::StartTaskThread()
{
    const int index = nextThreadIndex.fetch_add(1);
    try
    {
        // Room first, so that a started thread always finds its place.
        workers.reserve(workers.size() + 1);
        auto worker = std::make_unique<Worker>();
        worker->thread = std::thread(&TaskSystem::RunTaskThread, this, std::ref(*worker));
        SetThreadName(index, worker->thread);
        workers.push_back(std::move(worker));
    }
    catch (const std::exception& exception)
    {
        Logger::Get().Log(std::string("Failed to start a task thread: ") + exception.what(), LogLevel::Error);
        return false;
    }
    ++startedThreadCount;
    return true;
}

void TaskSystem::EndTaskThread()
{
    const auto counted = std::find_if(
        workers.rbegin(), workers.rend(), [](const std::unique_ptr<Worker>& worker) { return !worker->stopRequested; });
    (*counted)->stopRequested = true;
    --startedThreadCount;
}

void TaskSystem::Shutdown()
{
    running.exchange(false);
    while (startedThreadCount > 0)
        EndTaskThread();
    taskNotify.WakeAll();

    try
    {
        for (const std::unique_ptr<Worker>& worker : workers)
            worker->thread.join();
        workers.clear();
    }
    catch (const std::exception& exception)
    {
        Logger::Get().Log(std::string("Failed to join a task thread: ") + exception.what(), LogLevel::Error);
    }

    // A queued function is work that was accepted (a world's background run, whose wait would
    // spin for ever without it), so it runs here; a job's entry is only released, as the thread
    // that waits on the job's barrier runs the job itself.
    for (int drain = 0; drain < 5; ++drain)
    {
        QueuedTask task;
        while (taskQueue.try_dequeue(task))
        {
            if (task.GetType() != QueuedTask::Type::Job)
                RunTask(task);
        }
    }
}

void TaskSystem::RestartAfterShutdown()
{
    // Only the main thread may start workers; a start-up elsewhere leaves the pool as it is.
    if (running || !IsOnMainThread())
        return;
    running = true;
    SetThreads(targetThreadCount);
}

void TaskSystem::RunTaskThread(Worker& worker)
{
    while (KeepsRunning(worker))
    {
        taskNotify.Sleep([&] { return taskQueue.size_approx() != 0 || !KeepsRunning(worker); }, cIdleWait);
        bool tookTask = false;
        for (int pass = 0; pass < cPassesAfterWork && KeepsRunning(worker); ++pass)
        {
            RunQueuePass(worker, tookTask);
            if (!tookTask)
                break;
        }
    }
    worker.ended = true;
}

bool TaskSystem::KeepsRunning(const Worker& worker) const { return running && !worker.stopRequested; }

void TaskSystem::RunQueuePass(const Worker& worker, bool& tookTask)
{
    QueuedTask task;
    while (KeepsRunning(worker) && taskQueue.try_dequeue(task))
    {
        tookTask = true;
        RunTask(task);
    }
}

void TaskSystem::JoinEndedWorkers()
{
    const auto ended = std::stable_partition(
        workers.begin(), workers.end(), [](const std::unique_ptr<Worker>& worker) { return !worker->ended; });
    for (auto worker = ended; worker != workers.end(); ++worker)
        (*worker)->thread.join();
    workers.erase(ended, workers.end());
}

void TaskSystem::Enqueue(QueuedTask&& task)
{
    for (int attempt = 0; attempt < cEnqueueAttempts; ++attempt)
    {
        if (taskQueue.try_enqueue(std::move(task)))
            return;
    }
    // A full queue may be waiting on this very thread (the only worker, stepping a world,
    // fills it with entries of jobs that it ran itself), so the task runs here instead of
    // waiting. A job runs at most once however often it is tried; its entry's reference goes
    // with the local task.
    RunHere(std::move(task));
}

void TaskSystem::QueueTask(QueuedTask&& task)
{
    // Without a worker (after a shut-down) a queued task would wait for ever, and so would
    // whoever waits for it: it runs here instead.
    if (startedThreadCount == 0)
    {
        RunHere(std::move(task));
        return;
    }
    Enqueue(std::move(task));
    taskNotify.WakeOne();
}

void TaskSystem::QueueTaskFromBackgroundThread(QueuedTask&& task) { QueueTask(std::move(task)); }

int TaskSystem::GetMaxConcurrency() const { return targetThreadCount; }

JPH::JobHandle TaskSystem::CreateJob(
    const char* name, JPH::ColorArg color, const JobFunction& jobFunction, JPH::uint32 numDependencies)
{
    void* chunk = jobPool.Allocate();
    if (chunk == nullptr)
        throw std::bad_alloc();
    Job* job = new (chunk) Job(name, color, this, jobFunction, numDependencies);
    JobHandle handle(job);
    if (numDependencies == 0)
        QueueJob(job);
    return handle;
}

void TaskSystem::QueueJob(Job* job)
{
    Enqueue(QueuedTask(job));
    taskNotify.WakeOne();
}

void TaskSystem::QueueJobs(Job** jobs, JPH::uint count)
{
    for (JPH::uint i = 0; i < count; ++i)
        Enqueue(QueuedTask(jobs[i]));
    WakeWorkersForBatch(count);
}

void TaskSystem::WakeWorkersForBatch(JPH::uint count)
{
    if (count > 4)
    {
        taskNotify.WakeAll();
        return;
    }
    taskNotify.WakeOne();
    if (count == 4)
        taskNotify.WakeOne();
}

void TaskSystem::FreeJob(Job* job)
{
    job->~Job();
    jobPool.Free(job);
}

} // namespace Quilex
