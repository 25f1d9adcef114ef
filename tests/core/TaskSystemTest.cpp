/*
 * Checks the task system's worker threads, its queue and its shut-down, along with thread names
 * and the QueuedTask type that carries a function pointer, a callable or a job. Tests keep workers
 * busy with latches or BlockedWorker, so that the state of the queue is known when counts change.
 * Reference counts and shared tokens show whether each callable and job was given back. The first
 * thread to become the main thread stays so and worker indexes keep growing, so the tests expect a
 * process of their own.
 */
#include "core/TaskSystem.h"

#include "LogCapture.h"
#include "TaskTestHelpers.h"
#include "core/ThreadNames.h"
#include "support/ThreadState.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using Quilex::LogLevel;
using Quilex::TaskSystem;
using QueuedTask = Quilex::TaskSystem::QueuedTask;

namespace {

// Runs count tasks that all wait for each other, so each runs on its own worker, and
// returns the names of those workers.
std::set<std::string> NamesOfBusyWorkers(int count)
{
    // Needs at least count free workers: with fewer, the tasks that did start wait here forever
    // for the rest.
    std::latch allRunning(count);
    std::mutex namesMutex;
    // A set, so a size equal to count proves that many different workers.
    std::set<std::string> names;
    std::latch finished(count);
    for (int i = 0; i < count; ++i)
        QueueFunction([&] {
            allRunning.arrive_and_wait();
            {
                std::lock_guard lock(namesMutex);
                names.insert(CurrentThreadName());
            }
            finished.count_down();
        });
    // The tasks refer to the locals of this function, so it must not return before all of them
    // have counted down.
    finished.wait();
    return names;
}

} // namespace

TEST(ThreadNames, AreThePrefixAndTheDecimalIndex)
{
    EXPECT_EQ(Quilex::GenerateThreadName(0), "QNative_0");
    EXPECT_EQ(Quilex::GenerateThreadName(12), "QNative_12");
    EXPECT_EQ(Quilex::GenerateThreadName(-3), "QNative_-3");
    // The prefix has 8 characters, so 7 digits give 15, the longest name Linux accepts for a
    // thread. One more digit gives 16: the text is still built, but cannot be set.
    EXPECT_EQ(Quilex::GenerateThreadName(9999999).size(), 15u);
    EXPECT_EQ(Quilex::GenerateThreadName(10000000).size(), 16u);
}

TEST(ThreadNames, TooLongANameLeavesTheThreadAsItWas)
{
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    std::string nameSeen;
    std::thread thread([&] {
        // Holds the thread until both names have been tried, so it reads the final result.
        goSignal.wait();
        nameSeen = CurrentThreadName();
    });
    Quilex::SetThreadName(5, thread);
    // This name has 16 characters and is refused, so the one set before it stays.
    Quilex::SetThreadName(10000000, thread);
    go.set_value();
    thread.join();
    EXPECT_EQ(nameSeen, "QNative_5");
}

TEST(TaskSystem, StartsWithOneNamedWorkerAndFixesNoMainThread)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    // Creating the task system does not choose a main thread; FixMainThread or the first
    // SetThreads does.
    EXPECT_FALSE(TaskSystem::IsOnMainThread());
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    EXPECT_EQ(NamesOfBusyWorkers(1), std::set<std::string>{"QNative_0"});
}

TEST(TaskSystem, FirstThreadToFixTheMainThreadKeepsIt)
{
    TaskSystem::Get();
    bool helperIsMain = false;
    std::thread([&] {
        TaskSystem::FixMainThread();
        helperIsMain = TaskSystem::IsOnMainThread();
    }).join();
    EXPECT_TRUE(helperIsMain);
    // The helper thread was first, so this call changes nothing, even though that thread has
    // ended.
    TaskSystem::FixMainThread();
    EXPECT_FALSE(TaskSystem::IsOnMainThread());
}

TEST(TaskSystem, FirstThreadCountChangeFixesTheMainThread)
{
    TaskSystem::Get().SetThreads(2);
    EXPECT_TRUE(TaskSystem::IsOnMainThread());
}

TEST(TaskSystem, ThreadCountChangesStartAndEndWorkersWithFreshIndexes)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.SetThreads(3);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 3);
    EXPECT_EQ(NamesOfBusyWorkers(3), (std::set<std::string>{"QNative_0", "QNative_1", "QNative_2"}));

    taskSystem.SetThreads(1);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    // The newest workers are told to end and take no task after that: the oldest is left.
    EXPECT_EQ(NamesOfBusyWorkers(1), std::set<std::string>{"QNative_0"});
    // Worker 0 is kept and one new worker starts. Indexes 1 and 2 are used up, so it gets 3.
    taskSystem.SetThreads(2);
    EXPECT_EQ(NamesOfBusyWorkers(2), (std::set<std::string>{"QNative_0", "QNative_3"})) << "indexes are never reused";
}

TEST(TaskSystem, CountBelowOneBecomesOneWithAnError)
{
    LogCapture capture;
    TaskSystem& taskSystem = TaskSystem::Get();
    for (int count : {0, -4})
    {
        // Goes up to 3 first, so that the fall to 1 can be seen for each bad count.
        taskSystem.SetThreads(3);
        taskSystem.SetThreads(count);
        EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    }
    const auto messages = capture.Messages();
    // One error per bad count; the valid changes to 3 log nothing.
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& message : messages)
        EXPECT_EQ(message, std::make_pair(std::string("Thread count can't be less than 1"), LogLevel::Error));
    EXPECT_EQ(NamesOfBusyWorkers(1).size(), 1u);
}

TEST(TaskSystem, AfterShutdownThreadCountChangesAreRefused)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.SetThreads(3);
    taskSystem.Shutdown();
    // Created after the shut-down, so that only the refused calls are recorded.
    LogCapture capture;
    taskSystem.SetThreads(2);
    // Fails both checks: the count is reported first and treated as 1, then the change is refused
    // because of the shut-down. That makes two messages, after the one for the count of 2.
    taskSystem.SetThreads(0);
    const std::vector<std::pair<std::string, LogLevel>> expected = {
        {"Task executor has already been shutdown", LogLevel::Error},
        {"Thread count can't be less than 1", LogLevel::Error},
        {"Task executor has already been shutdown", LogLevel::Error},
    };
    EXPECT_EQ(capture.Messages(), expected);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 3) << "the count wanted before the shut-down";
}

TEST(TaskSystem, RestartAfterShutdownBringsBackTheWantedWorkers)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.SetThreads(2);
    taskSystem.Shutdown();
    taskSystem.RestartAfterShutdown();
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), 2);
    // The shut-down ended workers 0 and 1, so their replacements carry the next two indexes.
    EXPECT_EQ(NamesOfBusyWorkers(2), (std::set<std::string>{"QNative_2", "QNative_3"}));
}

// Lowers the address-space limit to what the process uses plus room for a few thread
// stacks, and restores it when it goes.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(size_t extraBytes)
    {
        getrlimit(RLIMIT_AS, &original);
        long pages = 0;
        // The first number in statm is the total size of the address space in pages.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit lowered = original;
        // With 25000 pages of 4096 bytes and 64 MiB extra, the limit is 102400000 + 67108864 =
        // 169508864 bytes. Only the soft limit is lowered; the hard limit stays, so the destructor
        // may raise it again without special rights.
        lowered.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &original); }

private:
    rlimit original{};
};

TEST(TaskSystem, WorkersThatCannotStartAreReportedAndTheOthersKeepWorking)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#else
    TaskSystem& taskSystem = TaskSystem::Get();
    LogCapture capture;
    {
        // Lives only for this call: the checks below need memory again, and the later count change
        // has to be able to start a thread.
        AddressSpaceLimit limit(64u << 20);
        taskSystem.SetThreads(TaskSystem::cMaxThreads);
    }
    // After a failed start the count is the number of workers that really run, not the number
    // asked for.
    const int started = taskSystem.GetMaxConcurrency();
    EXPECT_GE(started, 1);
    EXPECT_LT(started, TaskSystem::cMaxThreads) << "the limit left room for every thread";
    const auto messages = capture.Messages();
    // One message, however many threads are lacking.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].first.starts_with("Failed to start a task thread: "));
    EXPECT_EQ(messages[0].second, LogLevel::Error);

    EXPECT_EQ(NamesOfBusyWorkers(started).size(), static_cast<size_t>(started));
    // With the limit lifted, growing by one works again, so the failure left the task system
    // usable.
    taskSystem.SetThreads(started + 1);
    EXPECT_EQ(taskSystem.GetMaxConcurrency(), started + 1);
    EXPECT_EQ(NamesOfBusyWorkers(started + 1).size(), static_cast<size_t>(started + 1));
#endif
}

TEST(TaskSystemDeathTest, ThreadCountChangeOffTheMainThreadAborts)
{
    // This style runs the test program anew for the child, so the child has its own worker
    // threads. A plain fork would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first SetThreads makes the child's test thread the main thread, so the call from the
    // second thread breaks the rule.
    EXPECT_DEATH(
        {
            TaskSystem::Get().SetThreads(1);
            Quilex::Logger::Get().SetLogTargetOverride([](std::string_view message, LogLevel) {
                // The expected text is matched against the child's standard error, so log messages
                // are sent there. The length is passed because a string_view need not end in a
                // zero byte.
                fprintf(stderr, "%.*s\n", int(message.size()), message.data());
            });
            std::thread([] { TaskSystem::Get().SetThreads(2); }).join();
        },
        "Operation that should have been on the main thread is not ran on the main thread");
}

TEST(TaskSystemDeathTest, TaskThatThrowsEndsTheProcessWithItsMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exception is thrown on a worker. The test thread waits on a promise that is never kept,
    // so the child cannot leave the statement before the worker ends the process.
    EXPECT_DEATH(
        {
            Quilex::Logger::Get().SetLogTargetOverride([](std::string_view message, LogLevel) {
                fprintf(stderr, "%.*s\n", int(message.size()), message.data());
            });
            QueueFunction([] { throw std::runtime_error("broken step"); });
            std::promise<void> never;
            never.get_future().wait();
        },
        "Background task exception: broken step");
}

TEST(TaskSystem, ShutdownEndsWorkersAndNeitherLosesNorRepeatsQueuedTasks)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.SetThreads(2);
    std::atomic<int> ran = 0;
    // Each queued callable holds a copy, so a count back at 1 proves that all callables were
    // destroyed.
    auto token = std::make_shared<int>();
    {
        // Both workers are occupied, so the 100 tasks below are still in the queue when the
        // shut-down starts.
        BlockedWorker first;
        BlockedWorker second;
        for (int i = 0; i < 100; ++i)
            QueueFunction([&ran, token] { ++ran; });
        // The workers are released only once the shut-down waits for them.
        const pid_t shuttingDown = ThreadState::CurrentThreadId();
        std::thread releaser([&] {
            // Releasing earlier could let the workers empty the queue before Shutdown begins, and
            // the case would not be tested.
            ThreadState::WaitUntilBlocked(shuttingDown);
            first.Release();
            second.Release();
        });
        taskSystem.Shutdown();
        releaser.join();
    }
    // Each task ran once, on a worker or on the shutting-down thread: no callable is left anywhere.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(ran.load(), 100);
}

TEST(TaskSystem, AfterShutdownTasksRunOnTheProducerAndJobEntriesWaitForTheDrain)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.Shutdown();
    const std::thread::id producer = std::this_thread::get_id();
    std::atomic<int> ranHere = 0;
    auto token = std::make_shared<int>();
    for (int i = 0; i < 10; ++i)
        QueueFunction([&ranHere, producer, token] { ranHere += std::this_thread::get_id() == producer ? 1 : 0; });
    EXPECT_EQ(ranHere.load(), 10) << "no worker is left to take them";
    EXPECT_EQ(token.use_count(), 1);

    // A job is run by the thread that waits for it; its queue entry waits for the drain.
    std::atomic<int> jobRuns = 0;
    JPH::JobHandle job = taskSystem.CreateJob("queued", JPH::Color(), [&jobRuns] { ++jobRuns; });
    // One reference belongs to the handle and one to the queue entry.
    EXPECT_EQ(job->GetRefCount(), 2u);
    // A second shut-down is allowed and empties the queue, dropping job entries without running
    // them.
    taskSystem.Shutdown();
    EXPECT_EQ(jobRuns.load(), 0);
    EXPECT_EQ(job->GetRefCount(), 1u) << "the queue entry gave its reference back";
    EXPECT_FALSE(job.IsDone());
}

TEST(TaskSystem, FullQueueWithoutWorkersRunsTheOverflowOnTheProducer)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    taskSystem.Shutdown();
    constexpr int cJobs = 3000;
    // Plain integers are enough: no worker is left, so every job that runs does so on this thread.
    std::vector<int> runs(cJobs, 0);
    std::vector<JPH::JobHandle> jobs;
    for (int i = 0; i < cJobs; ++i)
        jobs.push_back(taskSystem.CreateJob("overflow", JPH::Color(), [&runs, i] { ++runs[i]; }));
    const int ranHere = static_cast<int>(std::count(runs.begin(), runs.end(), 1));
    // At most 1024 jobs fit in the queue, so at least 3000 - 1024 = 1976 must have run here. The
    // next check shows that some were queued.
    EXPECT_GE(ranHere, cJobs - 1024);
    EXPECT_LT(ranHere, cJobs);

    taskSystem.Shutdown();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), ranHere) << "queued jobs were released, not run";
    // Only the handle's reference is left, both for jobs that ran and for jobs that were dropped.
    for (const JPH::JobHandle& job : jobs)
        EXPECT_EQ(job->GetRefCount(), 1u);
}

TEST(TaskSystem, LoweringTheCountWaitsNeitherForRoomInTheQueueNorForBusyWorkers)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    // Taken after Get, so the first worker is already included and the count can return to this
    // value.
    const int threadsBefore = ThreadState::ThreadCount();
    taskSystem.SetThreads(3);
    std::atomic<bool> ranHere = false;
    std::atomic<int> ranOnWorkers = 0;
    int queued = 0;
    {
        BlockedWorker first;
        BlockedWorker second;
        BlockedWorker third;
        // Fill the queue: the first task that finds it full runs here.
        while (!ranHere)
        {
            ++queued;
            QueueFunction([&] {
                if (TaskSystem::IsOnMainThread())
                    ranHere = true;
                else
                    ++ranOnWorkers;
            });
        }
        // Has to return while the queue is full and all three workers are blocked. Waiting for
        // either would hang, because the workers are freed only at the end of this scope.
        taskSystem.SetThreads(1);
        EXPECT_EQ(taskSystem.GetMaxConcurrency(), 1);
    }
    // The one worker left runs what was queued; the two others end after their blocking task.
    EXPECT_TRUE(WaitUntil([&] { return ranOnWorkers == queued - 1; }));
    EXPECT_TRUE(WaitUntil([&] { return ThreadState::ThreadCount() == threadsBefore; }));
    EXPECT_EQ(NamesOfBusyWorkers(1), std::set<std::string>{"QNative_0"});
}

TEST(QueuedTask, InvokeRunsEachKind)
{
    static int pointerCalls = 0;
    // The plus sign turns the lambda into a plain function pointer, so this tests the pointer kind
    // and not std::function. The counter is static because such a lambda cannot capture.
    QueuedTask(+[] { ++pointerCalls; }).Invoke();
    EXPECT_EQ(pointerCalls, 1);

    int functionCalls = 0;
    QueuedTask(std::function<void()>([&] { ++functionCalls; })).Invoke();
    EXPECT_EQ(functionCalls, 1);

    // An empty task does nothing when invoked.
    QueuedTask().Invoke();
}

TEST(QueuedTask, MovedFromTasksFollowTheirKind)
{
    QueuedTask function(std::function<void()>([] {}));
    QueuedTask target(std::move(function));
    // A moved-from function task keeps its type but its std::function is empty, so invoking it
    // throws. A moved-from job task becomes Empty instead.
    EXPECT_EQ(function.GetType(), QueuedTask::Type::Function);
    EXPECT_THROW(function.Invoke(), std::bad_function_call);

    TaskSystem& taskSystem = TaskSystem::Get();
    // The last argument gives the job one open dependency, which keeps it out of the queue. The
    // counts below therefore include only the references held in this test.
    JPH::JobHandle job = taskSystem.CreateJob(
        "held", JPH::Color(), [] {}, 1);
    QueuedTask jobTask(job.GetPtr());
    QueuedTask jobTarget(std::move(jobTask));
    EXPECT_EQ(jobTask.GetType(), QueuedTask::Type::Empty);
    EXPECT_EQ(jobTarget.GetType(), QueuedTask::Type::Job);
    // The handle and the target hold one each: the move passed the reference on without adding
    // another.
    EXPECT_EQ(job->GetRefCount(), 2u);
    jobTarget.ReleaseCurrentData();
    EXPECT_EQ(jobTarget.GetType(), QueuedTask::Type::Empty);
    EXPECT_EQ(job->GetRefCount(), 1u);
}

TEST(QueuedTask, MoveAssignmentGivesBackTheTargetsPayloadFirst)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    auto firstToken = std::make_shared<int>();
    QueuedTask function(std::function<void()>([firstToken] {}));
    // Assigning over a task must destroy its old callable, or the captured token would stay alive.
    function = QueuedTask(std::function<void()>([] {}));
    EXPECT_EQ(firstToken.use_count(), 1) << "the replaced callable was destroyed";

    auto jobToken = std::make_shared<int>();
    JPH::JobHandle firstHandle = taskSystem.CreateJob(
        "first", JPH::Color(), [jobToken] {}, 1);
    JPH::JobSystem::Job* first = firstHandle.GetPtr();
    QueuedTask firstTask(first);
    // From here the task holds the only reference, so the raw pointer is valid just until the task
    // is assigned.
    firstHandle = JPH::JobHandle();
    EXPECT_EQ(first->GetRefCount(), 1u) << "the handle is gone, the task holds the job";
    JPH::JobHandle second = taskSystem.CreateJob(
        "second", JPH::Color(), [] {}, 1);
    // Drops the last reference to the first job, which destroys it and its token. The second job
    // was created before this, so it cannot have taken the freed chunk.
    firstTask = QueuedTask(second.GetPtr());
    EXPECT_EQ(jobToken.use_count(), 1) << "the first job went back to the pool";
    EXPECT_EQ(second->GetRefCount(), 2u);

    // A freed chunk is handed out again.
    JPH::JobHandle third = taskSystem.CreateJob(
        "third", JPH::Color(), [] {}, 1);
    // Compares addresses only; the first job no longer exists.
    EXPECT_EQ(third.GetPtr(), first);
}

TEST(TaskSystem, WorkerThatDequeuesManyJobsGivesBackEveryReference)
{
    TaskSystem& taskSystem = TaskSystem::Get();
    auto token = std::make_shared<int>();
    std::atomic<int> ran = 0;
    {
        // Keeps the only worker occupied while the jobs are created, so that it finds many of them
        // waiting. Their handles are discarded at once, which leaves the queue entries to keep
        // them alive.
        BlockedWorker busy;
        for (int i = 0; i < 200; ++i)
            taskSystem.CreateJob("job", JPH::Color(), [&ran, token] { ++ran; });
    }
    // Waits for the tokens and not for the counter, because a job's callable is destroyed only
    // after it has run and its last reference is gone.
    EXPECT_TRUE(WaitUntil([&] { return token.use_count() == 1; }));
    EXPECT_EQ(ran.load(), 200);
}
