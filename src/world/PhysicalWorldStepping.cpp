#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <numeric>
#include <utility>

#include <immintrin.h>

#include "core/Logger.h"
#include "core/TaskSystem.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicalWorldPimpl.h"

namespace Quilex::Physics
{
namespace
{
const char* UpdateErrorMessage(JPH::EPhysicsUpdateError error)
{
    switch (error)
    {
    case JPH::EPhysicsUpdateError::None:
        return nullptr;
    case JPH::EPhysicsUpdateError::ManifoldCacheFull:
        return "Physics update error: manifold cache full";
    case JPH::EPhysicsUpdateError::BodyPairCacheFull:
        return "Physics update error: body pair cache full";
    case JPH::EPhysicsUpdateError::ContactConstraintsFull:
        return "Physics update error: contact constraints full";
    default:
        return "Physics update error: unknown";
    }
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

    newProcessCall = true;
    elapsedSinceUpdate += delta;

    const float step = StepLength();

    // Written so that an accumulator that is not a number runs nothing.
    if (!(elapsedSinceUpdate > step))
        return false;

    do
    {
        elapsedSinceUpdate -= step;
        StepPhysics(step);
    } while (elapsedSinceUpdate > step);

    return true;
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

    newProcessCall = true;
    elapsedSinceUpdate += delta;

    if (elapsedSinceUpdate < StepLength())
    {
        backgroundRunning.store(false);
        return;
    }

    QueueFunctionTask(TaskSystem::Get(), [this]() { StepAllPhysicsStepsInBackground(); });
}

void PhysicalWorld::StepAllPhysicsStepsInBackground()
{
    const float step = StepLength();

    while (elapsedSinceUpdate > step)
    {
        elapsedSinceUpdate -= step;
        StepPhysics(step);
    }

    backgroundRunning.exchange(false);
}

bool PhysicalWorld::WaitForPhysicsToComplete()
{
    while (backgroundRunning.load())
        _mm_pause();

    return !newProcessCall;
}

void PhysicalWorld::StepPhysics(float step)
{
    CountDownToBroadPhaseOptimization();

    const auto start = std::chrono::system_clock::now();
    const auto result =
        physicsSystem->Update(step, collisionStepsPerUpdate, tempAllocator.get(), &TaskSystem::Get());
    newProcessCall = false;
    const auto end = std::chrono::system_clock::now();

    if (const char* message = UpdateErrorMessage(result))
        Logger::Get().Log(message, LogLevel::Error);

    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    RecordUpdateDuration(static_cast<float>(static_cast<float>(nanoseconds) / 1e9));
}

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
        contactListener->currentRecordStep = pimpl->collisionRecordStep;
        contactListener->mergeWithExistingRecords = true;
    }

    std::lock_guard lock(pimpl->stepOperationsLock);
    for (const auto& body : pimpl->bodiesNeedingOperationsEachStep)
    {
        if (body->bodyControlState)
            ApplyBodyControl(*body, delta);
    }
}

} // namespace Quilex::Physics
