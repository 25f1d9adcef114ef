#include "core/TaskSystem.h"

#include "core/Logger.h"
#include "core/ThreadNames.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

namespace Quilex {

namespace {

constexpr size_t cQueueCapacity = 1024;
constexpr int cMainThreadValue = 42;
constexpr int cPassesAfterWork = 20;
constexpr auto cIdleWait = std::chrono::milliseconds(8);

thread_local int32_t mainThreadMarker = 0;
std::atomic<bool> mainThreadFixed{false};
std::atomic<int> nextThreadIndex{0};

void SleepBeforeRetry()
{
    timespec remaining{0, 900000};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

// Waits after the failed enqueue attempt number attempt: at once, then yielding, then sleeping.
void BackOff(int attempt)
{
    if (attempt < 2)
        return;
    if (attempt < 100)
    {
        sched_yield();
        return;
    }
    if (attempt >= 1000)
        Logger::Get().Log("Task system stuck trying to add new jobs to the queue", LogLevel::Error);
    SleepBeforeRetry();
}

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

} // namespace

TaskSystem& TaskSystem::Get()
{
    // The logger is created first so that it outlives the task system, whose destructor logs.
    Logger::Get();
    static TaskSystem taskSystem;
    return taskSystem;
}

TaskSystem::TaskSystem() : taskQueue(cQueueCapacity), threadsLock(threadsMutex, std::defer_lock)
{
    Init(8);
    threadsLock.lock();
    ChangeThreadCount(1);
    threadsLock.unlock();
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
    threadsLock.lock();
    ChangeThreadCount(count);
    threadsLock.unlock();
}

void TaskSystem::ChangeThreadCount(int count)
{
    JoinEndedThreads();
    targetThreadCount = count;
    while (targetThreadCount > startedThreadCount)
    {
        if (!StartTaskThread())
        {
            targetThreadCount = startedThreadCount;
            return;
        }
    }
    while (targetThreadCount < startedThreadCount)
        EndTaskThread();
}

bool TaskSystem::StartTaskThread()
{
    const int index = nextThreadIndex.fetch_add(1);
    try
    {
        // Room first, so that a started thread always finds its place.
        threads.reserve(threads.size() + 1);
        std::thread thread(&TaskSystem::RunTaskThread, this, index);
        SetThreadName(index, thread);
        threads.push_back(std::move(thread));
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
    Enqueue(QueuedTask(QuitSentinel{}));
    taskNotify.WakeOne();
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
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
        // Every worker is joined: the ids they left may come back with new threads.
        std::lock_guard lock(endedThreadsMutex);
        endedThreads.clear();
    }
    catch (const std::exception& exception)
    {
        Logger::Get().Log(std::string("Failed to join a task thread: ") + exception.what(), LogLevel::Error);
    }

    for (int drain = 0; drain < 5; ++drain)
    {
        QueuedTask discarded;
        while (taskQueue.try_dequeue(discarded))
        {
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

void TaskSystem::RunTaskThread(int)
{
    // Go on only once the starting SetThreads has let go of the lock.
    {
        std::lock_guard wait(threadsMutex);
    }
    while (running)
    {
        taskNotify.Sleep([this] { return taskQueue.size_approx() != 0 || !running; }, cIdleWait);
        bool tookTask = false;
        for (int pass = 0; pass < cPassesAfterWork; ++pass)
        {
            if (!RunQueuePass(tookTask))
            {
                ReportEnded();
                return;
            }
            if (!tookTask)
                break;
        }
    }
}

void TaskSystem::ReportEnded()
{
    std::lock_guard lock(endedThreadsMutex);
    endedThreads.push_back(std::this_thread::get_id());
}

void TaskSystem::JoinEndedThreads()
{
    std::vector<std::thread::id> ended;
    {
        std::lock_guard lock(endedThreadsMutex);
        ended.swap(endedThreads);
    }
    for (const std::thread::id id : ended)
    {
        const auto thread = std::find_if(
            threads.begin(), threads.end(), [id](const std::thread& worker) { return worker.get_id() == id; });
        // A shut-down whose join failed may have left the id of a thread it joined.
        if (thread == threads.end())
            continue;
        // The worker has taken its Quit task and is returning: the join waits no longer than that.
        thread->join();
        threads.erase(thread);
    }
}

bool TaskSystem::RunQueuePass(bool& tookTask)
{
    QueuedTask task;
    while (taskQueue.try_dequeue(task))
    {
        tookTask = true;
        if (task.GetType() == QueuedTask::Type::Quit)
            return false;
        RunTask(task);
    }
    return true;
}

void TaskSystem::Enqueue(QueuedTask&& task)
{
    for (int attempt = 0;; ++attempt)
    {
        if (taskQueue.try_enqueue(std::move(task)))
            return;
        // A full queue may be waiting on this very thread (the only worker, stepping a world,
        // fills it with entries of jobs that it ran itself), so work is run here instead of
        // waiting. A job runs at most once however often it is tried; its entry's reference
        // goes with the local task. Only a worker's Quit must go through the queue.
        if (attempt >= 2 && task.GetType() != QueuedTask::Type::Quit)
        {
            const QueuedTask local(std::move(task));
            RunTask(local);
            return;
        }
        BackOff(attempt);
    }
}

void TaskSystem::QueueTask(QueuedTask&& task)
{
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
