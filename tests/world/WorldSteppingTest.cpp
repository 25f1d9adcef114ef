// Fixed-step accounting, the broad-phase countdown, and background runs with their
// refusals, checked against the world's own state.
#include "WorldInternalSupport.h"
#include "core/TaskSystem.h"
#include "engine/Physics/PhysicsStepListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace WorldTest;

namespace {
// Counts the steps Jolt really runs, independently of the world's own bookkeeping. The fields are
// atomic because background runs call OnStep on a worker while the test thread reads them.
class StepCounter final : public JPH::PhysicsStepListener
{
public:
    void OnStep(float deltaTime, JPH::PhysicsSystem&) override
    {
        ++steps;
        lastDelta = deltaTime;
    }

    std::atomic<int> steps{0};
    std::atomic<float> lastDelta{0.0f};
};

class WorldStepping : public ::testing::Test, public WorldFixture
{
protected:
    WorldStepping() { world->GetPhysicsSystem().AddStepListener(&counter); }

    // Gives the number of steps that one Process call ran, as the difference of the counter around
    // it. This holds only while no background run is stepping the same world.
    int StepsOf(float delta)
    {
        const int before = counter.steps;
        world->Process(delta);
        return counter.steps - before;
    }

    StepCounter counter;
};

// Keeps the only worker busy until released, so that a queued background run waits.
class BlockedWorker
{
public:
    BlockedWorker() : state(std::make_shared<State>())
    {
        SetNativeExecutorThreads(1);
        std::function<void()> block = [shared = state]() {
            std::unique_lock lock(shared->mutex);
            shared->started = true;
            shared->changed.notify_all();
            shared->changed.wait(lock, [&shared]() { return shared->released; });
        };
        Quilex::TaskSystem::QueuedTask task(std::move(block));
        Quilex::TaskSystem::Get().QueueTask(std::move(task));

        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [this]() { return state->started; });
    }

    ~BlockedWorker() { Release(); }

    void Release()
    {
        std::lock_guard lock(state->mutex);
        state->released = true;
        state->changed.notify_all();
    }

private:
    // Shared with the task, which may still be waking up after this object is gone.
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool released = false;
    };

    std::shared_ptr<State> state;
};
} // namespace

TEST_F(WorldStepping, StepCountsFollowTheAccumulator)
{
    struct Case
    {
        float delta;
        int steps;
    };
    // One step length in single precision: nothing the first time, since the
    // accumulator has to exceed a step, then one step per call.
    for (const Case& next : {Case{StepLength, 0}, Case{StepLength, 1}, Case{StepLength, 1}, Case{StepLength, 1}})
        EXPECT_EQ(StepsOf(next.delta), next.steps);
    EXPECT_FLOAT_EQ(counter.lastDelta, StepLength);
}

TEST_F(WorldStepping, ShortDeltasThenOneStep)
{
    EXPECT_EQ(StepsOf(0.016f), 0);
    // 0.016 + 0.002 = 0.018 exceeds one step of about 0.01667, so one step runs.
    EXPECT_EQ(StepsOf(0.002f), 1);
    // About 0.0013 s is left: another 0.015 s is just enough for one more step.
    EXPECT_EQ(StepsOf(0.0153f), 0);
    // The remainder was about 0.01663, just short of a step, and this brings it to about 0.01693.
    EXPECT_EQ(StepsOf(0.0003f), 1);
}

TEST_F(WorldStepping, OneSecondRunsSixtySteps)
{
    EXPECT_EQ(StepsOf(1.0f), 60);
    EXPECT_EQ(StepsOf(0.0f), 0);
    // The accumulator drops to about -1, so the next whole second only brings it back to around
    // zero.
    EXPECT_EQ(StepsOf(-1.0f), 0);
    EXPECT_EQ(StepsOf(1.0f), 0) << "a negative delta is owed back first";
}

TEST_F(WorldStepping, BroadPhaseOptimisesAtFirstStepThenSixtySevenStepsAfterAChange)
{
    // A new world counts as changed and has one step to go, so its first step already optimises.
    EXPECT_EQ(world->GetStepsUntilOptimize(), 1);
    EXPECT_TRUE(world->HaveBodiesChanged());
    Steps(1);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 0);
    EXPECT_FALSE(world->HaveBodiesChanged());

    // With no change to notice, the countdown stays at zero and does not start over.
    Steps(5);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 0);

    auto first = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), true);
    EXPECT_TRUE(world->HaveBodiesChanged());
    Steps(1);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 66) << "the step that notices the change counts";

    // A change during the countdown does not postpone it.
    auto second = world->CreateStaticBody(box.Shape(), JPH::DVec3(5, 0, 0), JPH::Quat::sIdentity(), true);
    // The countdown goes from 66 to 1. Had the second body restarted it at 67, 2 would be left
    // here.
    Steps(65);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 1);
    Steps(1);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 0);

    // Adding back and detaching are no body changes; destroying is.
    world->DetachBody(*second);
    world->AddBody(*second, false);
    EXPECT_FALSE(world->HaveBodiesChanged());
    world->DestroyBody(first);
    EXPECT_TRUE(world->HaveBodiesChanged());
    Steps(1);
    EXPECT_EQ(world->GetStepsUntilOptimize(), 66);

    world->DestroyBody(second);
}

TEST_F(WorldStepping, BackgroundRunRefusesSecondRunsAndSynchronousCalls)
{
    // While the worker is blocked, the queued run cannot start or finish, so the refusals below do
    // not depend on timing.
    BlockedWorker worker;

    world->ProcessInBackground(0.04f);
    // Read after the run was queued, yet none of its steps are in it, because the worker is still
    // held.
    const int stepsBefore = counter.steps;

    world->ProcessInBackground(1.0f);
    EXPECT_EQ(log.Count("Trying to start another background physics run while previous wasn't waited for"), 1);
    EXPECT_FALSE(world->Process(1.0f));
    EXPECT_EQ(log.Count("May not call world sync process while background process is used"), 1);
    EXPECT_EQ(counter.steps, stepsBefore);

    worker.Release();
    EXPECT_TRUE(world->WaitForPhysicsToComplete());
    // 0.04 s holds two steps of about 0.01667 s. Had either refused second been added, about 60
    // more would have run.
    EXPECT_EQ(counter.steps, stepsBefore + 2) << "the refused calls added nothing to the accumulator";

    // About 0.007 s was left over: one more step length runs one step, unrefused.
    EXPECT_EQ(StepsOf(0.0f), 0);
    EXPECT_EQ(StepsOf(StepLength), 1);
}

TEST_F(WorldStepping, DestroyingAWorldWaitsForItsBackgroundRun)
{
    auto* destroyed = world.release();
    {
        BlockedWorker worker;
        destroyed->ProcessInBackground(0.11f);

        std::thread destroyer([destroyed]() { delete destroyed; });
        const char* message = "World is being destroyed while a background operation is in progress";
        EXPECT_TRUE(log.WaitFor(message));
        EXPECT_EQ(log.Count(message), 1);

        worker.Release();
        destroyer.join();
    }
    EXPECT_EQ(counter.steps, 6);
    world = std::make_unique<PhysicalWorld>();
}

TEST_F(WorldStepping, BackgroundRunStepsOnAWorker)
{
    // More than one worker, so the steps have threads to run on besides the waiting one.
    SetNativeExecutorThreads(2);
    std::atomic<bool> onHostThread{false};
    const auto host = std::this_thread::get_id();

    class ThreadProbe final : public JPH::PhysicsStepListener
    {
    public:
        ThreadProbe(std::thread::id host, std::atomic<bool>& seen) : hostThread(host), onHost(seen) {}
        void OnStep(float, JPH::PhysicsSystem&) override
        {
            // Jolt calls the listener on the thread that carries out the step, so this catches a
            // wait that runs the steps itself on the calling thread.
            if (std::this_thread::get_id() == hostThread)
                onHost = true;
        }

    private:
        std::thread::id hostThread;
        std::atomic<bool>& onHost;
    } probe(host, onHostThread);
    world->GetPhysicsSystem().AddStepListener(&probe);

    world->ProcessInBackground(0.51f);
    EXPECT_TRUE(world->WaitForPhysicsToComplete());
    // 0.51 s is 30.6 steps, of which the 30 whole ones run.
    EXPECT_EQ(counter.steps, 30);
    EXPECT_FALSE(onHostThread) << "a background run steps on the workers only";
}

TEST_F(WorldStepping, FullContactTablesAreReportedFlagByFlagAndSteppingGoesOn)
{
    struct Case
    {
        int overlappingBodies;
        std::vector<std::string> messages;
    };
    // All bodies in one spot: n (n - 1) / 2 touching pairs, one contact each. 210 bodies
    // overflow the 20480 contact constraints only; 400 also overflow the 65536 body pairs,
    // and each of the two limits is reported in its own words.
    const std::vector<Case> cases{{210, {"Physics update error: contact constraints full"}},
        {400, {"Physics update error: body pair cache full", "Physics update error: contact constraints full"}}};
    for (const Case& next : cases)
    {
        std::vector<BodyPointer> bodies;
        for (int index = 0; index < next.overlappingBodies; ++index)
        {
            bodies.push_back(world->CreateMovingBody(
                sphere.Shape(), JPH::DVec3(0.0, 0.001 * index, 0.0), JPH::Quat::sIdentity(), true));
        }

        log.Clear();
        const int before = counter.steps;
        Steps(1);
        for (const std::string& message : next.messages)
            EXPECT_EQ(log.Count(message), 1) << next.overlappingBodies << " bodies: " << message;
        EXPECT_EQ(log.CountAtLevel(3), static_cast<int>(next.messages.size())) << next.overlappingBodies << " bodies";
        Steps(1);
        EXPECT_EQ(counter.steps, before + 2) << "stepping goes on after an error";

        for (const auto& body : bodies)
            world->DestroyBody(body);
    }
}

TEST_F(WorldStepping, DeltasUpToTheBoundRunTheStepsTheyAreWorth)
{
    // The accumulator ends at most one step above 0, so this delta takes it close to the bound.
    const float delta = PhysicalWorld::cMaxAccumulatedTime - 2 * StepLength;
    const int steps = StepsOf(delta);
    EXPECT_NEAR(steps, delta / StepLength, 1.0);
    EXPECT_EQ(log.CountAtLevel(3), 0);
    EXPECT_EQ(StepsOf(0.0f), 0) << "at most one step is left over";

    // The leftover plus the bound itself reaches it: refused, the leftover is kept.
    EXPECT_EQ(StepsOf(PhysicalWorld::cMaxAccumulatedTime), 0);
    EXPECT_EQ(log.CountAtLevel(3), 1);
    EXPECT_EQ(StepsOf(StepLength), 1);
}

TEST_F(WorldStepping, RefusedBackgroundDeltaQueuesNothing)
{
    BlockedWorker worker;

    world->ProcessInBackground(std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.CountAtLevel(3), 1);

    // No run is in flight: the only worker is blocked, yet a synchronous call is accepted.
    EXPECT_FALSE(world->Process(StepLength));
    EXPECT_EQ(log.Count("May not call world sync process while background process is used"), 0);

    worker.Release();
    EXPECT_EQ(StepsOf(StepLength), 1);
}
