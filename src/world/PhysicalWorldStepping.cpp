#include "core/Logger.h"
#include "core/TaskSystem.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicalWorldPimpl.h"

#include <immintrin.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <numeric>
#include <sstream>
#include <utility>

namespace Quilex::Physics {
namespace {
// Logs the message of each limit that a physics update ran into; flags the engine does
// not name are reported once as unknown.
void LogUpdateErrors(JPH::EPhysicsUpdateError errors)
{
    struct NamedError
    {
        JPH::EPhysicsUpdateError flag;
        const char* message;
    };
    static constexpr NamedError namedErrors[] = {
        {JPH::EPhysicsUpdateError::ManifoldCacheFull, "Physics update error: manifold cache full"},
        {JPH::EPhysicsUpdateError::BodyPairCacheFull, "Physics update error: body pair cache full"},
        {JPH::EPhysicsUpdateError::ContactConstraintsFull, "Physics update error: contact constraints full"},
    };

    auto unnamed = static_cast<uint32_t>(errors);
    for (const auto& [flag, message] : namedErrors)
    {
        if ((errors & flag) != JPH::EPhysicsUpdateError::None)
            Logger::Get().Log(message, LogLevel::Error);
        unnamed &= ~static_cast<uint32_t>(flag);
    }

    if (unnamed != 0)
        Logger::Get().Log("Physics update error: unknown", LogLevel::Error);
}

// Queues one function to run on a worker thread.
void QueueFunctionTask(TaskSystem& taskSystem, std::function<void()>&& function)
{
    TaskSystem::QueuedTask task(std::move(function));
    taskSystem.QueueTask(std::move(task));
}
} // namespace

bool PhysicalWorld::Process(float delta)
{
    if (backgroundRunning.load())
    {
        Logger::Get().Log("May not call world sync process while background process is used", LogLevel::Error);
        return false;
    }

    if (!AddToAccumulator(delta, "ProcessPhysicalWorld"))
        return false;

    return RunDueSteps();
}

void PhysicalWorld::ProcessInBackground(float delta)
{
    bool expected = false;
    if (!backgroundRunning.compare_exchange_strong(expected, true))
    {
        Logger::Get().Log(
            "Trying to start another background physics run while previous wasn't waited for", LogLevel::Error);
        return;
    }

    if (!AddToAccumulator(delta, "ProcessPhysicalWorldInBackground") || elapsedSinceUpdate < StepLength())
    {
        backgroundRunning.store(false);
        return;
    }

    try
    {
        QueueFunctionTask(TaskSystem::Get(), [this]() { StepAllPhysicsStepsInBackground(); });
    }
    catch (...)
    {
        // Nothing was queued: a wait must not spin on a run that never starts.
        backgroundRunning.store(false);
        throw;
    }
}

bool PhysicalWorld::AddToAccumulator(float delta, const char* exportName)
{
    // Every process call is a new call, also a refused one: the wait after it then reports
    // that no step ran since it, not the steps of an earlier call.
    newProcessCall = true;
    const float accumulated = elapsedSinceUpdate + delta;
    if (!(std::fabs(accumulated) < cMaxAccumulatedTime))
    {
        std::ostringstream message;
        message << exportName << " refused a delta that is not finite or brings the accumulated time to "
                << cMaxAccumulatedTime << " s or more: " << delta;
        Logger::Get().Log(message.str(), LogLevel::Error);
        return false;
    }

    elapsedSinceUpdate = accumulated;
    return true;
}

bool PhysicalWorld::RunDueSteps()
{
    const float step = StepLength();
    bool stepped = false;

    while (elapsedSinceUpdate > step)
    {
        const float before = elapsedSinceUpdate;
        elapsedSinceUpdate -= step;
        try
        {
            StepPhysics(step);
        }
        catch (...)
        {
            // A step that failed is not counted: its time is still owed.
            elapsedSinceUpdate = before;
            throw;
        }
        stepped = true;
    }

    return stepped;
}

void PhysicalWorld::StepAllPhysicsStepsInBackground()
{
    // A failed run keeps its exception for the wait, which reports it on the host's thread;
    // clearing the flag afterwards hands both over.
    try
    {
        RunDueSteps();
    }
    catch (...)
    {
        backgroundFailure = std::current_exception();
    }
    backgroundRunning.exchange(false);
}

bool PhysicalWorld::WaitForPhysicsToComplete()
{
    while (backgroundRunning.load())
        _mm_pause();

    if (backgroundFailure)
        std::rethrow_exception(std::exchange(backgroundFailure, nullptr));
    return !newProcessCall;
}

void PhysicalWorld::StepPhysics(float step)
{
    CountDownToBroadPhaseOptimization();

    const auto start = std::chrono::steady_clock::now();
    const auto result = physicsSystem->Update(step, collisionStepsPerUpdate, tempAllocator.get(), &TaskSystem::Get());
    newProcessCall = false;
    const auto end = std::chrono::steady_clock::now();

    LogUpdateErrors(result);

    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    RecordUpdateDuration(static_cast<float>(static_cast<float>(nanoseconds) / 1e9));
}

// With an interval of 3, the step that notices a change counts as the first, and the broad phase
// is optimized just before the update of the third.
void PhysicalWorld::CountDownToBroadPhaseOptimization()
{
    if (bodiesChanged)
    {
        // A change noticed while a countdown runs does not restart it.
        if (stepsUntilOptimize < 1)
            stepsUntilOptimize = broadphaseOptimizationInterval;

        bodiesChanged = false;
    }

    if (stepsUntilOptimize > 0 && --stepsUntilOptimize == 0)
        physicsSystem->OptimizeBroadPhase();
}

void PhysicalWorld::RecordUpdateDuration(float seconds)
{
    latestPhysicsTime = seconds;

    auto& durations = pimpl->updateDurations;
    // Once 30 samples are held, each new one pushes out the oldest; until then the average covers
    // just those recorded so far.
    durations.push_back(seconds);
    averagePhysicsTime =
        std::accumulate(durations.begin(), durations.end(), 0.0f) / static_cast<float>(durations.size());
}

void PhysicalWorld::PerformPhysicsStepOperations(float delta)
{
    if (newProcessCall)
    {
        // Wraps around like a 32-bit two's-complement counter, skipping -1 and 0, which
        // mark bodies that never recorded.
        auto next = static_cast<int32_t>(static_cast<uint32_t>(pimpl->collisionRecordStep) + 1u);
        // From -2 the sum is -1 and becomes 1, so 0 is not reached either.
        if (next == -1)
            next = 1;
        pimpl->collisionRecordStep = next;

        contactListener->currentRecordStep = next;
        contactListener->mergeWithExistingRecords = false;

        // No contact callback of this world runs while the step listener does.
        for (auto* body : pimpl->bodiesWithActiveCollisions)
            body->recordedCollisionCount.exchange(0);
        pimpl->bodiesWithActiveCollisions.clear();
    }
    else
    {
        // A later update of the same process call keeps the record step and the counts, so earlier
        // records are not discarded.
        contactListener->currentRecordStep = pimpl->collisionRecordStep;
        contactListener->mergeWithExistingRecords = true;
    }

    // Held for the whole walk and not recursive, so nothing called from the loop may take it
    // again.
    std::lock_guard lock(pimpl->stepOperationsLock);
    for (const auto& body : pimpl->bodiesNeedingOperationsEachStep)
    {
        if (body->bodyControlState)
            ApplyBodyControl(*body, delta);
    }
}

} // namespace Quilex::Physics
