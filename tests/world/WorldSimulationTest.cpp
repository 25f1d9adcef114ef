// How bodies move in a stepped world: free fall with damping, resting and sleeping on a
// floor, static bodies, sensors, the layer rules and gravity changes.
#include "WorldInternalSupport.h"
#include "engine/Physics/ContactListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <set>
#include <utility>

using namespace WorldTest;

namespace {
class WorldSimulation : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Moving(const ShapeHandle& shape, JPH::DVec3 position)
    {
        return world->CreateMovingBody(shape.Shape(), position, JPH::Quat::sIdentity(), true);
    }

    BodyPointer Static(const ShapeHandle& shape, JPH::DVec3 position)
    {
        return world->CreateStaticBody(shape.Shape(), position, JPH::Quat::sIdentity(), true);
    }
};

// Collects the pairs of companions that Jolt reports as touching.
class ContactRecorder final : public JPH::ContactListener
{
public:
    void OnContactAdded(
        const JPH::Body& first, const JPH::Body& second, const JPH::ContactManifold&, JPH::ContactSettings&) override
    {
        std::lock_guard lock(mutex);
        pairs.insert(Pair(first.GetUserData(), second.GetUserData()));
    }

    // Tells whether the pair has touched at any time since the recorder was installed, since pairs
    // are not removed when contact ends. It compares addresses, so it relies on each Jolt body's
    // user data holding the address of its PhysicsBody.
    bool Touched(const PhysicsBody& first, const PhysicsBody& second)
    {
        std::lock_guard lock(mutex);
        return pairs.count(Pair(reinterpret_cast<uintptr_t>(&first), reinterpret_cast<uintptr_t>(&second))) != 0;
    }

    // Counts distinct pairs, not contact reports.
    size_t Count()
    {
        std::lock_guard lock(mutex);
        return pairs.size();
    }

private:
    // Puts the smaller value first, because Jolt's order of the two bodies need not match the
    // caller's: (7, 3) and (3, 7) both become (3, 7).
    static std::pair<uint64_t, uint64_t> Pair(uint64_t first, uint64_t second)
    {
        return first < second ? std::pair(first, second) : std::pair(second, first);
    }

    std::mutex mutex;
    std::set<std::pair<uint64_t, uint64_t>> pairs;
};
} // namespace

TEST_F(WorldSimulation, FreeFallFollowsDampedIntegration)
{
    auto ball = Moving(sphere, JPH::DVec3(0.0, 10.0, 0.0));

    // The expected path repeats the integration order: gravity is added, the sum is damped, and
    // the new velocity moves the body. In the first step the velocity becomes -0.1635 * 0.99917 =
    // -0.16336, and the height 10 - 0.00272 = 9.99728. Swapping these steps would shift the curve.
    const double dt = StepLength;
    double velocity = 0.0;
    double height = 10.0;
    for (int step = 0; step < 120; ++step)
    {
        Steps(1);
        velocity = (velocity - 9.81 * dt) * (1.0 - 0.05 * dt);
        height += velocity * dt;
        // Checked after every step, so a deviation is reported at the step where it first exceeds
        // the tolerance.
        ASSERT_NEAR(PositionOf(*ball).GetY(), height, 1e-3) << "step " << step;
    }
    EXPECT_NEAR(PositionOf(*ball).GetX(), 0.0, 1e-9);
    EXPECT_NEAR(PositionOf(*ball).GetZ(), 0.0, 1e-9);

    world->DestroyBody(ball);
}

TEST_F(WorldSimulation, BoxComesToRestOnFloorAndFallsAsleep)
{
    auto floor = Static(floorBox, JPH::DVec3(0.0, 0.0, 0.0));
    // The sizes act as half extents: the floor's top is at 0.5 and the crate's centre comes to
    // rest 0.5 above it, at 1.0. The crate starts half a metre higher, so it has to fall and
    // settle first.
    auto crate = Moving(box, JPH::DVec3(0.0, 1.5, 0.0));
    EXPECT_TRUE(crate->active);

    // Stays -1 while the box is awake. The loop ends at the first step after which Jolt reports it
    // inactive, or after 120 steps, which is two simulated seconds.
    int stepsUntilAsleep = -1;
    for (int step = 0; step < 120 && stepsUntilAsleep < 0; ++step)
    {
        Steps(1);
        if (!Bodies().IsActive(crate->id))
            stepsUntilAsleep = step + 1;
    }

    ASSERT_GT(stepsUntilAsleep, 0) << "the box never fell asleep";
    // The companion's own flag has to agree with Jolt's activation state, which ended the loop.
    EXPECT_FALSE(crate->active);
    EXPECT_NEAR(PositionOf(*crate).GetY(), 1.0, 0.05);
    EXPECT_EQ(PositionOf(*floor).GetY(), 0.0);

    world->DestroyBody(crate);
    world->DestroyBody(floor);
}

TEST_F(WorldSimulation, StaticBodyIsNeverMoved)
{
    const JPH::DVec3 where(3.0, 1.0, -2.0);
    auto block = Static(box, where);
    // Slightly off centre, but still above the block, whose top spans x from 2.5 to 3.5 at height
    // 1.5. A ball resting there has its centre near 2.0, so the check for more than 1.5 below
    // fails if it fell past.
    auto ball = Moving(sphere, JPH::DVec3(3.2, 4.0, -2.0));

    Steps(120);
    const auto position = PositionOf(*block);
    // Compared exactly, with no tolerance: a static body is not integrated, so not even rounding
    // may change its position.
    EXPECT_EQ(position.GetX(), where.GetX());
    EXPECT_EQ(position.GetY(), where.GetY());
    EXPECT_EQ(position.GetZ(), where.GetZ());
    EXPECT_GT(PositionOf(*ball).GetY(), 1.5) << "the ball should have landed on the block";
    EXPECT_FALSE(Bodies().IsActive(block->id));

    world->DestroyBody(ball);
    world->DestroyBody(block);
}

TEST_F(WorldSimulation, BodyFallsThroughSensorUntouched)
{
    // Centred at height 5, this box reaches from 3 to 7, right across the ball's path.
    ShapeHandle sensorShape(CreateBoxShape(2.0f, 1000.0f));
    auto sensor = world->CreateSensor(
        sensorShape.Shape(), JPH::DVec3(0.0, 5.0, 0.0), JPH::Quat::sIdentity(), JPH::EMotionType::Dynamic, false);
    auto ball = Moving(sphere, JPH::DVec3(0.0, 10.0, 0.0));

    ContactRecorder recorder;
    // Jolt keeps only the pointer, so the listener is taken out again before the recorder goes out
    // of scope.
    world->GetPhysicsSystem().SetContactListener(&recorder);

    const double dt = StepLength;
    double velocity = 0.0;
    double height = 10.0;
    // The height for an undisturbed fall, worked out as in the free fall test. After 90 steps it
    // is about -0.9, well below the sensor, so any push or braking on the way would show in the
    // comparison.
    for (int step = 0; step < 90; ++step)
    {
        velocity = (velocity - 9.81 * dt) * (1.0 - 0.05 * dt);
        height += velocity * dt;
    }
    Steps(90);

    EXPECT_NEAR(PositionOf(*ball).GetY(), height, 1e-3);
    EXPECT_LT(height, 3.0) << "the ball must have passed the sensor";
    EXPECT_TRUE(recorder.Touched(*sensor, *ball));
    // The sensor was created with dynamic motion, yet neither gravity nor the passing ball may
    // move it.
    EXPECT_EQ(PositionOf(*sensor).GetY(), 5.0);

    world->GetPhysicsSystem().SetContactListener(nullptr);
    world->DestroyBody(ball);
    world->DestroyBody(sensor);
}

TEST_F(WorldSimulation, LayerRulesDecideWhichBodiesMeet)
{
    // Everything overlaps everything at the origin; only the layer tables keep pairs apart.
    auto staticA = Static(box, JPH::DVec3(0.0, 0.0, 0.0));
    // The offsets are at most 0.2 per axis while the boxes reach 0.5 from their centres, so every
    // pair still overlaps.
    auto staticB = Static(box, JPH::DVec3(0.2, 0.0, 0.0));
    auto sensor = world->CreateSensor(
        box.Shape(), JPH::DVec3(0.0, 0.1, 0.0), JPH::Quat::sIdentity(), JPH::EMotionType::Static, false);
    auto otherSensor = world->CreateSensor(
        box.Shape(), JPH::DVec3(0.1, 0.1, 0.0), JPH::Quat::sIdentity(), JPH::EMotionType::Static, false);
    // The last argument is what sets this sensor apart: with true it meets static bodies, while
    // the two sensors above, created with false, do not.
    auto staticDetector = world->CreateSensor(
        box.Shape(), JPH::DVec3(-0.1, 0.1, 0.0), JPH::Quat::sIdentity(), JPH::EMotionType::Static, true);

    ContactRecorder recorder;
    world->GetPhysicsSystem().SetContactListener(&recorder);
    Steps(3);

    EXPECT_FALSE(recorder.Touched(*staticA, *staticB));
    EXPECT_FALSE(recorder.Touched(*sensor, *staticA));
    EXPECT_FALSE(recorder.Touched(*sensor, *staticB));
    EXPECT_FALSE(recorder.Touched(*sensor, *otherSensor));
    EXPECT_TRUE(recorder.Touched(*staticDetector, *staticA));
    EXPECT_TRUE(recorder.Touched(*staticDetector, *staticB));

    // A moving body meets the sensor on the Sensor layer.
    auto ball = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0.0, 0.2, 0.0), JPH::Quat::sIdentity(), true);
    // The recorder is still installed and keeps the earlier pairs. The ball is new, so its pairs
    // can only come from these steps.
    Steps(2);
    EXPECT_TRUE(recorder.Touched(*sensor, *ball));
    EXPECT_TRUE(recorder.Touched(*otherSensor, *ball));
    EXPECT_TRUE(recorder.Touched(*staticA, *ball));

    world->GetPhysicsSystem().SetContactListener(nullptr);
    for (auto* body : {&ball, &staticDetector, &otherSensor, &sensor, &staticB, &staticA})
        world->DestroyBody(*body);
}

TEST_F(WorldSimulation, GravityCanBeRemovedAndRestoredWithoutWakingSleepers)
{
    auto floor = Static(floorBox, JPH::DVec3(0.0, 0.0, 0.0));
    // Starts at its resting height, floor top 0.5 plus half extent 0.5, so it has no fall to
    // finish before it can sleep.
    auto sleeper = Moving(box, JPH::DVec3(5.0, 1.0, 0.0));
    Steps(90);
    // The later checks mean something only if the box is asleep before gravity changes.
    ASSERT_FALSE(Bodies().IsActive(sleeper->id));

    EXPECT_EQ(world->GetPhysicsSystem().GetGravity(), JPH::Vec3(0.0f, -9.81f, 0.0f));
    world->RemoveGravity();
    EXPECT_EQ(world->GetPhysicsSystem().GetGravity(), JPH::Vec3::sZero());

    // Fewer steps than it takes an unmoving body to fall asleep.
    auto floater = Moving(sphere, JPH::DVec3(0.0, 10.0, 0.0));
    // The floater has to be still awake when gravity returns: changing gravity wakes nobody, so a
    // sleeping floater would stay at 10.
    Steps(10);
    EXPECT_DOUBLE_EQ(PositionOf(*floater).GetY(), 10.0);
    EXPECT_FALSE(Bodies().IsActive(sleeper->id));

    world->SetGravity(JPH::Vec3(0.0f, -9.81f, 0.0f));
    // Half a second of fall takes the floater from 10 to about 8.74, clearly under the limit of 9.
    Steps(30);
    EXPECT_LT(PositionOf(*floater).GetY(), 9.0);
    EXPECT_FALSE(Bodies().IsActive(sleeper->id));

    for (auto* body : {&floater, &sleeper, &floor})
        world->DestroyBody(*body);
}
