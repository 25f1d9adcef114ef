// An allocation that fails during a world update, through the shared library: each
// allocation of an update in turn is made to fail, in a pile of a few thousand bodies, on
// the calling thread and in a background run. Every time the process lives, the failed
// call reports one Error naming its export, and the world either steps again or refuses
// every later update with its own Error and can still be torn down.
#include "FailingHeap.h"
#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr float StepLength = 1.0f / 60.0f;
constexpr JQuat Identity{0.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* Abandoned =
    "the physics world takes no more updates: an allocation failed inside Bullet during an earlier one";

// Boxes and spheres stacked in touching layers of 10 x 10 on a floor, as the benchmark's
// pile but packed, so that every step has thousands of contacts to handle.
class Pile
{
public:
    Pile(int count, int warmUpSteps)
    {
        floorShape = CreateBoxShapeWithDimensions(JVecF3{100.0f, 1.0f, 100.0f}, 1000.0f);
        box = CreateBoxShape(0.5f, 1000.0f);
        sphere = CreateSphereShape(0.5f, 1000.0f);
        bodies.push_back(PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0.0, -1.0, 0.0}, Identity, true));
        for (int i = 0; i < count; ++i)
        {
            const int layer = i / 100, ix = i % 10, iz = (i / 10) % 10;
            const JVec3 position{ix - 5.0, 0.5 + layer, iz - 5.0};
            ShapeWrapper* shape = (ix + iz + layer) % 2 == 0 ? box : sphere;
            bodies.push_back(PhysicalWorldCreateMovingBody(world, shape, position, Identity, true));
        }
        // Half a step first, so that each later call of one step length runs one step.
        ProcessPhysicalWorld(world, StepLength * 0.5f);
        for (int step = 0; step < warmUpSteps; ++step)
            ProcessPhysicalWorld(world, StepLength);
    }

    ~Pile()
    {
        for (PhysicsBody* body : bodies)
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        DestroyPhysicalWorld(world);
        ReleaseShape(floorShape);
        ReleaseShape(box);
        ReleaseShape(sphere);
    }

    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;

    PhysicalWorld* world = CreatePhysicalWorld();

private:
    ShapeWrapper* floorShape;
    ShapeWrapper* box;
    ShapeWrapper* sphere;
    std::vector<PhysicsBody*> bodies;
};

// A process call through one way of stepping; reportingExport is the export that reports
// a failure.
struct Stepping
{
    const char* name;
    const char* reportingExport;
    bool (*process)(PhysicalWorld* world, float delta);
};

bool ProcessOnCallingThread(PhysicalWorld* world, float delta) { return ProcessPhysicalWorld(world, delta); }

bool ProcessInBackground(PhysicalWorld* world, float delta)
{
    ProcessPhysicalWorldInBackground(world, delta);
    return WaitForPhysicsToCompleteInPhysicalWorld(world);
}

void PrintTo(const Stepping& stepping, std::ostream* out) { *out << stepping.name; }

class AllocationFailure : public ::testing::TestWithParam<Stepping>
{
protected:
    void SetUp() override { SetNativeExecutorThreads(4); }

    // Fails the given allocation of the pile's next step; false when the step made fewer
    // allocations. Afterwards the pile steps again (on the time still owed alone, after a
    // failed call), or, given up, refuses to step and is built anew.
    bool FailAndRecover(std::unique_ptr<Pile>& pile, int64_t allocation, int pileSize, int warmUpSteps)
    {
        TakeErrors();
        FailingHeap::Arm(allocation);
        const bool stepped = GetParam().process(pile->world, StepLength);
        FailingHeap::Disarm();
        if (!FailingHeap::Failed())
        {
            EXPECT_TRUE(stepped);
            return false;
        }
        SCOPED_TRACE("allocation " + std::to_string(allocation));
        if (stepped)
        {
            // Work that does without the memory (a sort that falls back to sorting in place).
            EXPECT_EQ(TakeErrors(), std::vector<std::string>());
            ++absorbed;
        }
        else
        {
            ExpectOneFailure("std::bad_alloc");
            // No step ran since the call, and the failed step's time is still owed.
            EXPECT_FALSE(WaitForPhysicsToCompleteInPhysicalWorld(pile->world));
            EXPECT_EQ(TakeErrors(), std::vector<std::string>());
            ++refused;
        }

        if (GetParam().process(pile->world, stepped ? StepLength : 0.0f))
        {
            EXPECT_EQ(TakeErrors(), std::vector<std::string>());
            return true;
        }
        ExpectOneFailure(Abandoned);
        EXPECT_FALSE(GetParam().process(pile->world, StepLength));
        ExpectOneFailure(Abandoned);
        ++abandoned;
        pile = std::make_unique<Pile>(pileSize, warmUpSteps);
        return true;
    }

    // The Errors since the last look, which are then forgotten.
    std::vector<std::string> TakeErrors()
    {
        std::vector<std::string> errors;
        for (const auto& message : log.Messages())
            if (message.level == 3)
                errors.push_back(message.text);
        log.Clear();
        return errors;
    }

    void ExpectOneFailure(const std::string& what)
    {
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_EQ(errors, std::vector<std::string>{std::string(GetParam().reportingExport) + " failed: " + what});
    }

    void TearDown() override
    {
        std::printf("absorbed %d, refused %d (the world given up after %d of them)\n", absorbed, refused, abandoned);
    }

    WorldTest::LogCapture log;
    int absorbed = 0;
    int refused = 0;
    int abandoned = 0;
};
} // namespace

// A pile that has settled into its contacts: each allocation of a step fails in turn, until
// the steps make fewer allocations than that.
TEST_P(AllocationFailure, OfAnyAllocationOfAStepOfALargePileLeavesAUsableWorld)
{
    constexpr int PileSize = 2000, WarmUpSteps = 2;
    auto pile = std::make_unique<Pile>(PileSize, WarmUpSteps);
    int64_t allocation = 0;
    for (int stepsWithoutReachingIt = 0; stepsWithoutReachingIt < 3;)
    {
        if (FailAndRecover(pile, allocation, PileSize, WarmUpSteps))
        {
            ++allocation;
            stepsWithoutReachingIt = 0;
        }
        else
            ++stepsWithoutReachingIt;
    }
    EXPECT_GT(refused, 0);
}

// The first step of a new pile, when Bullet makes its pairs, algorithms and manifolds: each
// of its allocations fails in turn, in a pile built anew each time.
TEST_P(AllocationFailure, OfAnyAllocationOfTheFirstStepOfAPileLeavesAUsableWorld)
{
    constexpr int PileSize = 100, WarmUpSteps = 0;
    int64_t allocation = 0;
    for (;; ++allocation)
    {
        auto pile = std::make_unique<Pile>(PileSize, WarmUpSteps);
        if (!FailAndRecover(pile, allocation, PileSize, WarmUpSteps))
            break;
    }
    std::printf("first step: %ld allocations\n", long(allocation));
    EXPECT_GT(abandoned, 0);
}

// The first step of a pile large enough that its island is solved by all threads together.
// The solver and the moves after it make the step's last allocations: those fail in turn,
// in a pile built anew each time. A thread that fails must not leave the others waiting for
// its part of the island.
TEST_P(AllocationFailure, OfAnAllocationWhileAllThreadsSolveOneIslandLeavesAUsableWorld)
{
    constexpr int PileSize = 2000, WarmUpSteps = 0;
    auto pile = std::make_unique<Pile>(PileSize, WarmUpSteps);
    FailingHeap::Arm(-1);
    GetParam().process(pile->world, StepLength);
    const int64_t allocationsOfTheStep = FailingHeap::Disarm();
    // The count varies by a few allocations from one run to the next (threads, timing).
    constexpr int64_t Margin = 100, Stride = 50, Samples = 40;
    ASSERT_GT(allocationsOfTheStep, Margin + Stride * Samples);
    for (int64_t sample = 0; sample < Samples; ++sample)
    {
        pile = std::make_unique<Pile>(PileSize, WarmUpSteps);
        const int64_t allocation = allocationsOfTheStep - Margin - sample * Stride;
        EXPECT_TRUE(FailAndRecover(pile, allocation, PileSize, WarmUpSteps)) << "allocation " << allocation;
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Stepping, AllocationFailure,
    ::testing::Values(Stepping{"OnCallingThread", "ProcessPhysicalWorld", ProcessOnCallingThread},
        Stepping{"InBackground", "WaitForPhysicsToCompleteInPhysicalWorld", ProcessInBackground}),
    [](const ::testing::TestParamInfo<Stepping>& info) { return std::string(info.param.name); });
