// Body control through the exports: the movement impulse and the turn toward the target
// in every step, the allowed degrees of freedom, waking, the refused calls and bodies
// outside the simulation.
#include "BodyApiTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using WorldTest::BodyApiFixture;
using WorldTest::ExpectNear;
using WorldTest::Identity;

namespace {
constexpr float Pi = 3.14159265f;
constexpr JVecF3 Still{0.0f, 0.0f, 0.0f};

// The axis may have any length but zero, as it is divided by its length. A quarter turn about y
// gives a half angle of 45 degrees and so {0, 0.707, 0, 0.707}.
JQuat RotationAbout(JVecF3 axis, float angle)
{
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float s = std::sin(angle / 2.0f) / length;
    return JQuat{axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

// Bodies of mass 2 in a world without gravity and, unless asked, without damping, so that
// only body control changes their velocities.
class BodyControlApi : public BodyApiFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first because it creates the world whose gravity is removed next.
        BodyApiFixture::SetUp();
        PhysicalWorldRemoveGravity(world);
        light = CreateBoxShape(0.5f, 2.0f);
    }

    void TearDown() override
    {
        // Tracked bodies still use this shape until the base teardown. The handle can go earlier
        // because a body keeps its shape after the release.
        ReleaseShape(light);
        BodyApiFixture::TearDown();
    }

    // Damping would shrink the speeds a little in each step, and the sums expected below, such as
    // exactly 1 per step, would no longer hold.
    PhysicsBody* Undamped(PhysicsBody* body)
    {
        SetPhysicsBodyLinearAndAngularDamping(world, body, 0.0f, 0.0f);
        return body;
    }

    PhysicsBody* LightBody(JVec3 position)
    {
        return Undamped(Track(PhysicalWorldCreateMovingBody(world, light, position, Identity, true)));
    }

    ShapeWrapper* light = nullptr;
};
} // namespace

TEST_F(BodyControlApi, MovementPushesOncePerStepUntilControlIsDisabled)
{
    PhysicsBody* body = LightBody(JVec3{0, 0, 0});
    // The movement acts as an impulse, so each step adds movement / mass: 2 / 2 = 1 along x and -4
    // / 2 = -2 along z. Five steps give 5 and -10.
    SetBodyControl(world, body, JVecF3{2.0f, 0.0f, -4.0f}, Identity, 1.0f);

    Steps(5);
    ExpectNear(Velocity(body), JVecF3{5.0f, 0.0f, -10.0f}, 1e-4f);

    // New values replace the old ones.
    SetBodyControl(world, body, JVecF3{0.0f, 2.0f, 0.0f}, Identity, 1.0f);
    // Only y grows now, by 2 / 2 per step. The speed gained along x and z stays, since nothing
    // slows the body.
    Steps(2);
    ExpectNear(Velocity(body), JVecF3{5.0f, 2.0f, -10.0f}, 1e-4f);

    DisableBodyControl(world, body);
    // Repeating the call must be harmless and silent.
    DisableBodyControl(world, body);
    Steps(5);
    ExpectNear(Velocity(body), JVecF3{5.0f, 2.0f, -10.0f}, 1e-4f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, TurnSpeedIsTheRemainingAngleOverTheRate)
{
    struct Case
    {
        const char* name;
        JQuat target;
        float rate;
        JVecF3 spinBefore;
        JVecF3 expectedSpin;
    };
    // A step may turn a body by at most a quarter turn, which at 60 steps per second is about 47.1
    // rad/s.
    const float maxSpin = 0.25f * Pi * 60.0f;
    // The expected spin is angle / rate: (pi / 2) / 0.5 = pi for the first case and pi / 2 for the
    // second. The last would be (pi / 2) / 0.01 = 157 and hits the limit. The third shows that
    // control replaces the spin instead of adding to it, as 3 becomes 0.
    const Case cases[] = {
        {"quarter turn about y", RotationAbout({0, 1, 0}, Pi / 2), 0.5f, Still, {0, Pi, 0}},
        {"half turn about x", JQuat{1, 0, 0, 0}, 2.0f, Still, {Pi / 2, 0, 0}},
        {"at the target any spin stops", Identity, 1.0f, {0, 3, 0}, Still},
        {"fast turns are clamped", RotationAbout({0, 0, 1}, Pi / 2), 0.01f, Still, {0, 0, maxSpin}},
    };

    std::vector<PhysicsBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Spaced 10 m apart so that the 1 m boxes cannot touch and disturb each other.
        bodies.push_back(LightBody(JVec3{10.0 * static_cast<double>(i), 0, 0}));
        SetBodyAngularVelocity(world, bodies.back(), cases[i].spinBefore);
        SetBodyControl(world, bodies.back(), Still, cases[i].target, cases[i].rate);
    }

    // One step only: after it the remaining angle is smaller, and the next spin would differ from
    // the table.
    Steps(1);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        ExpectNear(AngularVelocity(bodies[i]), cases[i].expectedSpin, 1e-3f);
        // Zero movement must leave the linear velocity exactly untouched, hence no tolerance.
        ExpectNear(Velocity(bodies[i]), Still, 0.0f);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, BodyApproachesTheTargetRotationGradually)
{
    PhysicsBody* body = LightBody(JVec3{0, 0, 0});
    const JQuat target = RotationAbout({1, 1, 0}, 2.0f);
    constexpr float Rate = 0.25f;
    SetBodyControl(world, body, Still, target, Rate);

    // Each step turns by the remaining angle / rate for one step length.
    const auto remainingAngle = [&] {
        const JQuat q = Rotation(body);
        const float dot = q.x * target.x + q.y * target.y + q.z * target.z + q.w * target.w;
        // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can
        // lift it slightly above 1, where acos would return NaN, so it is capped.
        return 2.0f * std::acos(std::min(1.0f, std::abs(dot)));
    };
    Steps(15);
    // Each step leaves 1 - (1 / 60) / 0.25 = 0.933 of the angle. After 15 steps 0.355 of the 2
    // radians is left, about 0.71.
    EXPECT_NEAR(remainingAngle(), 2.0f * std::pow(1.0f - WorldTest::StepLength / Rate, 15.0f), 0.02f);

    Steps(180);
    // Comparing components works although q and -q are equal rotations: the body starts at w = 1
    // and the target has w = cos(1) = 0.54, so both stay on the same side. In the spin check after
    // it, one angle step of 7e-4 divided by the rate of 0.25 gives 2.8e-3, which the tolerance has
    // to cover.
    ExpectNear(Rotation(body), target, 1e-3f);
    // Near the target the float angle has a resolution of about 7e-4 radians.
    ExpectNear(AngularVelocity(body), Still, 4e-3f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, LockedDegreesOfFreedomGetNothing)
{
    // Translation along y locked and only rotation about y left.
    PhysicsBody* body = Undamped(Track(PhysicalWorldCreateMovingBodyWithAxisLock(
        world, light, JVec3{0, 0, 0}, Identity, JVecF3{0, 1, 0}, true, true)));
    // The diagonal axis asks for a turn about x and y alike, so the test can tell the locked part
    // from the allowed one.
    const JQuat target = RotationAbout({1, 1, 0}, Pi / 2);
    SetBodyControl(world, body, JVecF3{2, 2, 2}, target, 1.0f);

    Steps(1);
    // Along x and z the impulse gives 2 / 2 = 1, while the equal push along y is dropped.
    ExpectNear(Velocity(body), JVecF3{1, 0, 1}, 1e-4f);
    const JVecF3 spin = AngularVelocity(body);
    EXPECT_EQ(spin.x, 0.0f);
    EXPECT_EQ(spin.z, 0.0f);
    // The y share of the wanted spin is about 1.57 * 0.707 = 1.11. A loose lower bound is enough
    // to show that the free axis still turns.
    EXPECT_GT(spin.y, 0.1f);
}

TEST_F(BodyControlApi, OnlyAMovementThatCountsWakesASleepingBody)
{
    struct Case
    {
        JVecF3 movement;
        bool wakes;
    };
    // The threshold is a squared length of 1e-6.
    const Case cases[] = {{Still, false}, {{0.0009f, 0, 0}, false}, {{0, 0.0006f, 0.0006f}, false}, {{1, 0, 0}, true}};

    // Gravity makes waking visible: an awake body falls, while a sleeping one keeps its height
    // exactly. The two small movements have squared lengths of 8.1e-7 and 7.2e-7, just under the
    // threshold.
    PhysicalWorldSetGravity(world, JVecF3{0.0f, -9.81f, 0.0f});
    std::vector<PhysicsBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        bodies.push_back(SleepingBox(JVec3{10.0 * static_cast<double>(i), 5, 0}));
        SetBodyControl(world, bodies.back(), cases[i].movement, Identity, 1.0f);
    }

    Steps(10);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const double y = Position(bodies[i]).y;
        // Ten steps of fall take about 0.15 m, from 5 to roughly 4.85. The push itself is sideways
        // and adds only 1 / 1000 per step to this heavy box.
        if (cases[i].wakes)
            EXPECT_LT(y, 4.9);
        else
            EXPECT_EQ(y, 5.0);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, RefusedCallsLeaveControlAsItWas)
{
    // Three starting states: one body with control, one without, and one outside the world. The
    // refused calls must change none of them.
    PhysicsBody* controlled = LightBody(JVec3{0, 0, 0});
    SetBodyControl(world, controlled, JVecF3{2, 0, 0}, Identity, 1.0f);
    PhysicsBody* free = LightBody(JVec3{10, 0, 0});
    PhysicsBody* detached = LightBody(JVec3{20, 0, 0});
    PhysicalWorldDetachBody(world, detached);

    struct Case
    {
        const char* message;
        std::function<void()> call;
    };
    // Points along z while the existing control pushes along x, so a wrongly accepted call would
    // show up as speed along z.
    const JVecF3 push{0, 0, 2};
    const Case cases[] = {
        {"Invalid call to physics body applying control", [&] { SetBodyControl(nullptr, free, push, Identity, 1); }},
        {"Invalid call to physics body applying control", [&] { SetBodyControl(world, nullptr, push, Identity, 1); }},
        {"Invalid rotationRate variable for controlling a body, needs to be positive",
            [&] { SetBodyControl(world, free, push, Identity, 0.0f); }},
        {"Invalid rotationRate variable for controlling a body, needs to be positive",
            [&] { SetBodyControl(world, controlled, push, Identity, -1.0f); }},
        {"Cannot set body control on detached body", [&] { SetBodyControl(world, detached, push, Identity, 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so that the two counts prove this call logged its own message and
        // no other error.
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(log.CountAtLevel(3), 1);
    }

    // Dropping control that is not there, or with a null handle, is silent.
    log.Clear();
    DisableBodyControl(world, free);
    DisableBodyControl(nullptr, controlled);
    DisableBodyControl(world, nullptr);

    // Back in the world, the body would now move if the refused call had been remembered for
    // later.
    PhysicalWorldAddBody(world, detached, true);
    Steps(3);
    // The earlier control went on through all refusals: 3 steps * 2 / 2 = 3.
    ExpectNear(Velocity(controlled), JVecF3{3, 0, 0}, 1e-4f);
    ExpectNear(Velocity(free), Still, 0.0f);
    ExpectNear(Velocity(detached), Still, 0.0f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, LeavingTheWorldEndsControl)
{
    PhysicsBody* body = LightBody(JVec3{0, 0, 0});
    SetBodyControl(world, body, JVecF3{2, 0, 0}, Identity, 1.0f);
    // Detached before the first step, so any speed at the end could only come from control that
    // survived the return to the world.
    PhysicalWorldDetachBody(world, body);
    PhysicalWorldAddBody(world, body, true);

    Steps(3);
    ExpectNear(Velocity(body), Still, 0.0f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlApi, BodiesOutsideTheSimulationAreReportedEveryStepAndNotMoved)
{
    struct Case
    {
        const char* name;
        const char* message;
        // Also decides whether the body is added at creation, since only a body in the world can
        // be destroyed there.
        bool destroy;
    };
    const Case cases[] = {
        {"created without adding", "Body not in broadphase used in body control", false},
        {"destroyed in its world", "Couldn't lock body for applying body control", true},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(world, light, JVec3{0, 0, 0}, Identity, c.destroy));
        if (c.destroy)
            DestroyPhysicalWorldBody(world, body);
        log.Clear();

        SetBodyControl(world, body, JVecF3{2, 0, 0}, Identity, 1.0f);
        Steps(3);
        // Setting control is accepted without a message here. The error comes from the step and
        // repeats while control lasts, so three steps give three.
        EXPECT_EQ(log.Count(c.message), 3);
        EXPECT_EQ(log.CountAtLevel(3), 3);
        if (!c.destroy)
            ExpectNear(Velocity(body), Still, 0.0f);

        // Needed before the next case as well: control left on this body would add its messages to
        // that count.
        DisableBodyControl(world, body);
        log.Clear();
        Steps(1);
        EXPECT_EQ(log.CountAtLevel(3), 0);
    }
}

TEST_F(BodyControlApi, BodiesThatCannotMoveAreSkipped)
{
    PhysicsBody* wall = Track(PhysicalWorldCreateStaticBody(world, box, JVec3{0, 0, 0}, Identity, true));
    PhysicsBody* sensor = Track(PhysicalWorldCreateSensor(world, box, JVec3{5, 0, 0}, Identity, 2, false));
    // Asks for a push and a half turn, so both parts of control have something to do if the body
    // is not skipped.
    for (PhysicsBody* body : {wall, sensor})
        SetBodyControl(world, body, JVecF3{2, 0, 0}, JQuat{0, 1, 0, 0}, 1.0f);

    Steps(3);
    ExpectNear(Position(wall), JVec3{0, 0, 0}, 0.0);
    ExpectNear(Position(sensor), JVec3{5, 0, 0}, 0.0);
    EXPECT_EQ(log.CountAtLevel(3), 0);

    for (PhysicsBody* body : {wall, sensor})
        DisableBodyControl(world, body);
}

TEST_F(BodyControlApi, NonFiniteValuesDoNotStopTheWorld)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each bad value sits on its own body: the rate, the target and the movement. Nothing is
    // expected of these three bodies themselves.
    PhysicsBody* nanRate = LightBody(JVec3{0, 0, 0});
    PhysicsBody* nanTarget = LightBody(JVec3{10, 0, 0});
    PhysicsBody* infiniteMovement = LightBody(JVec3{20, 0, 0});
    PhysicsBody* bystander = LightBody(JVec3{30, 0, 0});
    SetBodyControl(world, nanRate, Still, JQuat{0, 1, 0, 0}, nan);
    SetBodyControl(world, nanTarget, Still, JQuat{nan, 0, 0, nan}, 1.0f);
    SetBodyControl(world, infiniteMovement, JVecF3{inf, 0, 0}, Identity, 1.0f);
    SetBodyControl(world, bystander, JVecF3{2, 0, 0}, Identity, 1.0f);

    Steps(10);
    // The bystander gains 2 / 2 per step and so reaches 10, which shows that all ten steps ran
    // normally for it.
    ExpectNear(Velocity(bystander), JVecF3{10, 0, 0}, 1e-4f);
}
