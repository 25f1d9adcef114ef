// Motion input that is not a number, infinite, denormal where it divides, or a shape too
// large for the broad phase: each export refuses it with an Error message naming the
// export and changes nothing, so that no body, least of all a neighbour, takes a NaN.
#include "BadInputSupport.h"
#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace BadInput;
using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::ReadTransform;
using WorldTest::ReadVelocities;
using WorldTest::StepLength;

namespace {
constexpr int StepCount = 10;
// Both horizontal components are non-zero, so a lost or altered velocity in either direction
// separates the stacks.
constexpr JVecF3 Slide{2.0f, 0.0f, 0.5f};

// Two identical stacks of two boxes on one floor, the upper boxes sliding; the bad call
// goes to the upper box of the first stack, the second stack shows what should happen. A
// box falls freely far away, to show that gravity is untouched.
class BadMotion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
        floorShape = CreateBoxShapeWithDimensions(JVecF3{50.0f, 0.5f, 50.0f}, 1000.0f);
        // The floor's half height is 0.5 and its centre is at -0.5, so its top lies at y = 0.
        // Boxes with their centres at 0.5 and 1.5 then start exactly in contact.
        floor = PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0.0, -0.5, 0.0}, Identity, true);
        for (int stack = 0; stack < 2; ++stack)
        {
            // The stacks stand 10 apart in x, and ExpectLikeTwin subtracts this same 10, so the
            // two numbers must change together.
            const double x = 10.0 * stack;
            lower[stack] = PhysicalWorldCreateMovingBody(world, box, JVec3{x, 0.5, 0.0}, Identity, true);
            upper[stack] = PhysicalWorldCreateMovingBody(world, box, JVec3{x, 1.5, 0.0}, Identity, true);
            SetBodyVelocity(world, upper[stack], Slide);
        }
        // The floor reaches from x = -50 to 50, so this box is above it. The free-fall check holds
        // only while StepCount steps are too few to bring it down from y = 20.
        falling = PhysicalWorldCreateMovingBody(world, box, JVec3{-30.0, 20.0, 0.0}, Identity, true);
        // Tests count messages from here on, so whatever the set-up logs must not be among them.
        log.Clear();
    }

    void TearDown() override
    {
        // Each body is taken out of the world and then the test's own reference is released. The
        // shapes follow, and the world goes last because destroying a body needs it.
        for (PhysicsBody* body : {floor, lower[0], upper[0], lower[1], upper[1], falling})
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        ReleaseShape(box);
        ReleaseShape(floorShape);
        DestroyPhysicalWorld(world);
    }

    void Steps(int count)
    {
        // The world runs whole steps and carries the rest over. This half step runs none, but it
        // puts each later call in the middle between two step boundaries, where rounding cannot
        // add or lose a step. Call it once per test: a second call adds another half, so two calls
        // with 10 run 21 steps.
        ProcessPhysicalWorld(world, StepLength * 0.5f);
        for (int step = 0; step < count; ++step)
            ProcessPhysicalWorld(world, StepLength);
    }

    // The first stack's box moved as its twin in the second stack did.
    void ExpectLikeTwin(PhysicsBody* body, PhysicsBody* twin)
    {
        // body must come from the first stack and twin from the second. Swapped, the x comparison
        // would be off by 20.
        const WorldTest::BodyTransform transform = ReadTransform(world, body);
        const WorldTest::BodyTransform twinTransform = ReadTransform(world, twin);
        // A failed ASSERT leaves only this helper, so the calling test goes on to its remaining
        // checks.
        ASSERT_TRUE(IsFinite(transform.position) && IsFinite(transform.rotation));
        EXPECT_NEAR(transform.position.x, twinTransform.position.x - 10.0, 1e-6);
        EXPECT_NEAR(transform.position.y, twinTransform.position.y, 1e-6);
        EXPECT_NEAR(transform.position.z, twinTransform.position.z, 1e-6);
        const WorldTest::BodyVelocity velocity = ReadVelocities(world, body);
        const WorldTest::BodyVelocity twinVelocity = ReadVelocities(world, twin);
        ASSERT_TRUE(IsFinite(velocity.linear) && IsFinite(velocity.angular));
        EXPECT_NEAR(velocity.linear.x, twinVelocity.linear.x, 1e-4f);
        EXPECT_NEAR(velocity.linear.y, twinVelocity.linear.y, 1e-4f);
        EXPECT_NEAR(velocity.angular.y, twinVelocity.angular.y, 1e-4f);
    }

    // Free fall from rest under the default gravity and damping.
    float ExpectedFallSpeed(int steps) const
    {
        float speed = 0.0f;
        // Gravity is added first and damping then scales the new speed, so even the first step is
        // damped: it gives -9.81 * StepLength * (1 - 0.05 * StepLength). The result is negative,
        // as the y velocity of a falling body is.
        for (int step = 0; step < steps; ++step)
            speed = (speed - 9.81f * StepLength) * (1.0f - 0.05f * StepLength);
        return speed;
    }

    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
    ShapeWrapper* floorShape = nullptr;
    PhysicsBody* floor = nullptr;
    PhysicsBody* lower[2] = {};
    PhysicsBody* upper[2] = {};
    PhysicsBody* falling = nullptr;
};

struct MotionCase
{
    // Becomes the test name with punctuation and spaces turned into underscores, so two names must
    // still differ after that.
    const char* name;
    // The export that must refuse, not a shape creator that the case also calls.
    const char* exportName;
    // A plain function pointer, so the lambdas in the table cannot capture anything and each
    // builds its input itself.
    void (*call)(PhysicalWorld* world, PhysicsBody* body);
};

const MotionCase motionCases[] = {
    {"velocity NaN", "SetBodyVelocity",
        [](auto w, auto b) {
            SetBodyVelocity(w, b, JVecF3{NaNf, 0, 0});
        }},
    {"velocity infinite", "SetBodyVelocity",
        [](auto w, auto b) {
            SetBodyVelocity(w, b, JVecF3{0, -Inff, 0});
        }},
    {"angular velocity NaN", "SetBodyAngularVelocity",
        [](auto w, auto b) {
            SetBodyAngularVelocity(w, b, JVecF3{0, NaNf, 0});
        }},
    {"both velocities, angular infinite", "SetBodyVelocityAndAngularVelocity",
        [](auto w, auto b) {
            // The linear part is good. If it were applied before the angular part was refused,
            // linear y would change to 5 and the test would see it.
            SetBodyVelocityAndAngularVelocity(w, b, JVecF3{0, 5, 0}, JVecF3{Inff, 0, 0});
        }},
    {"both velocities, linear NaN", "SetBodyVelocityAndAngularVelocity",
        [](auto w, auto b) {
            // The mirrored case: here the angular part is good and must not be applied on its own.
            SetBodyVelocityAndAngularVelocity(w, b, JVecF3{NaNf, 0, 0}, JVecF3{0, 1, 0});
        }},
    {"impulse infinite", "GiveImpulse",
        [](auto w, auto b) {
            GiveImpulse(w, b, JVecF3{0, 0, Inff});
        }},
    {"impulse NaN", "GiveImpulse",
        [](auto w, auto b) {
            GiveImpulse(w, b, JVecF3{NaNf, NaNf, NaNf});
        }},
    {"angular impulse NaN", "GiveAngularImpulse",
        [](auto w, auto b) {
            GiveAngularImpulse(w, b, JVecF3{0, NaNf, 0});
        }},
    {"linear damping minus infinity", "SetPhysicsBodyLinearDamping",
        [](auto w, auto b) { SetPhysicsBodyLinearDamping(w, b, -Inff); }},
    {"linear damping NaN", "SetPhysicsBodyLinearDamping",
        [](auto w, auto b) { SetPhysicsBodyLinearDamping(w, b, NaNf); }},
    {"angular damping minus infinity", "SetPhysicsBodyLinearAndAngularDamping",
        [](auto w, auto b) { SetPhysicsBodyLinearAndAngularDamping(w, b, 5.0f, -Inff); }},
    {"control movement infinite", "SetBodyControl",
        [](auto w, auto b) {
            SetBodyControl(w, b, JVecF3{Inff, 0, 0}, Identity, 1.0f);
        }},
    {"control target NaN", "SetBodyControl",
        [](auto w, auto b) {
            SetBodyControl(w, b, JVecF3{1, 0, 0}, JQuat{NaNf, 0, 0, NaNf}, 1.0f);
        }},
    {"control target zero", "SetBodyControl",
        [](auto w, auto b) {
            SetBodyControl(w, b, JVecF3{1, 0, 0}, JQuat{0, 0, 0, 0}, 1.0f);
        }},
    {"control rate NaN", "SetBodyControl",
        [](auto w, auto b) {
            // (0, 1, 0, 0) is a valid half turn about y, which leaves the rate as the only bad
            // argument in this case and the next two.
            SetBodyControl(w, b, JVecF3{1, 0, 0}, JQuat{0, 1, 0, 0}, NaNf);
        }},
    {"control rate denormal", "SetBodyControl",
        [](auto w, auto b) {
            SetBodyControl(w, b, JVecF3{1, 0, 0}, JQuat{0, 1, 0, 0}, std::numeric_limits<float>::denorm_min());
        }},
    {"control rate infinite", "SetBodyControl",
        [](auto w, auto b) {
            SetBodyControl(w, b, JVecF3{1, 0, 0}, JQuat{0, 1, 0, 0}, Inff);
        }},
    {"shape a sphere of radius 1e30", "ChangeBodyShape",
        [](auto w, auto b) {
            // Creating the shape must log nothing, since the test accepts exactly one message and
            // that one has to name ChangeBodyShape.
            ShapeWrapper* huge = CreateSphereShape(1e30f, 1000.0f);
            ChangeBodyShape(w, b, huge, true);
            // The case created the shape and so releases its own reference, although the body did
            // not take the shape.
            ReleaseShape(huge);
        }},
    {"shape a box of NaN size", "ChangeBodyShape",
        [](auto w, auto b) {
            ShapeWrapper* nanBox = CreateBoxShapeWithDimensions(JVecF3{0.5f, NaNf, 0.5f}, 1000.0f);
            ChangeBodyShape(w, b, nanBox, true);
            ReleaseShape(nanBox);
        }},
    {"shape a compound with a sub-shape beyond the limit", "ChangeBodyShape",
        [](auto w, auto b) {
            ShapeWrapper* part = CreateSphereShape(0.5f, 1000.0f);
            // The part itself is small and good. Only its second placement, 2e15 up, carries the
            // compound beyond the limit.
            SubShapeDefinition parts[] = {
                {Identity, JVecF3{0, 0, 0}, 0, part}, {Identity, JVecF3{0, 2e15f, 0}, 1, part}};
            ShapeWrapper* compound = CreateStaticCompoundShape(parts, 2);
            ChangeBodyShape(w, b, compound, true);
            ReleaseShape(compound);
            ReleaseShape(part);
        }},
    {"gravity NaN", "PhysicalWorldSetGravity",
        [](auto w, auto) {
            // Gravity belongs to the world, so the body is ignored here, and the falling box shows
            // whether the value was taken.
            PhysicalWorldSetGravity(w, JVecF3{0, NaNf, 0});
        }},
    {"gravity infinite", "PhysicalWorldSetGravity",
        [](auto w, auto) {
            PhysicalWorldSetGravity(w, JVecF3{-Inff, -9.81f, 0});
        }},
};

// GoogleTest finds this through the namespace of MotionCase and prints the name for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* stream) { *stream << c.name; }

// The parameter is added in a derived class so that BadMotion itself stays usable for the plain
// TEST_F tests below.
class RefusedMotion : public BadMotion, public ::testing::WithParamInterface<MotionCase>
{
};
} // namespace

TEST_P(RefusedMotion, ChangesNothingAndNoBodyTakesANaN)
{
    const MotionCase& c = GetParam();
    const WorldTest::BodyVelocity before = ReadVelocities(world, upper[0]);

    c.call(world, upper[0]);

    // The word "refused" and the space before it matter: an exception caught by the guard reads
    // "failed:" instead, and "SetBodyVelocity " does not match the longer name
    // SetBodyVelocityAndAngularVelocity.
    EXPECT_TRUE(OneErrorStartingWith(log, std::string(c.exportName) + " refused "));
    const WorldTest::BodyVelocity after = ReadVelocities(world, upper[0]);
    // Exact equality is right here, since no step has run and a refused call writes nothing.
    EXPECT_EQ(after.linear.x, before.linear.x);
    EXPECT_EQ(after.linear.y, before.linear.y);
    EXPECT_EQ(after.angular.x, before.angular.x);

    // A bad value can stay hidden until contacts and integration use it, so the stacks are
    // compared again after stepping. The lower box shows whether it reached a neighbour.
    Steps(StepCount);
    ExpectLikeTwin(upper[0], upper[1]);
    ExpectLikeTwin(lower[0], lower[1]);
    EXPECT_NEAR(ReadVelocities(world, falling).linear.y, ExpectedFallSpeed(StepCount), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    BadMotion, RefusedMotion, ::testing::ValuesIn(motionCases), [](const auto& info) { return ReadableName(info); });

// Large finite values that the operations accept keep the world finite: a body shape at the
// extent limit, a tiny normal control rate, a huge damping.
TEST_F(BadMotion, LargeFiniteValuesAreAcceptedAndStayFinite)
{
    // Centred on x = 0, the box reaches from -1e15 to 1e15, and at y = 50 it starts well above the
    // other bodies.
    ShapeWrapper* large = CreateBoxShapeWithDimensions(JVecF3{1e15f, 0.5f, 0.5f}, 1000.0f);
    PhysicsBody* wide = PhysicalWorldCreateMovingBody(world, large, JVec3{0.0, 50.0, 0.0}, Identity, true);
    ASSERT_NE(wide, nullptr);
    // 1e-30 is small but above the smallest normal float of about 1.18e-38, and its inverse, 1e30,
    // still fits a float.
    SetBodyControl(world, upper[0], JVecF3{0, 0, 0}, JQuat{0, 1, 0, 0}, 1e-30f);
    SetPhysicsBodyLinearDamping(world, upper[1], 1e30f);
    EXPECT_TRUE(log.Messages().empty());

    Steps(StepCount);
    for (PhysicsBody* body : {wide, upper[0], upper[1], lower[0], lower[1]})
    {
        EXPECT_TRUE(IsFinite(ReadTransform(world, body).position));
        EXPECT_TRUE(IsFinite(ReadVelocities(world, body).linear));
    }

    DisableBodyControl(world, upper[0]);
    // TearDown knows only the fixture's bodies, so this one and its shape have to be given back
    // here.
    DestroyPhysicalWorldBody(world, wide);
    ReleasePhysicsBodyReference(wide);
    ReleaseShape(large);
}

// Finite input whose effect overflows a float (a huge impulse on a light body, a velocity
// whose square overflows, a huge negative damping) ends at the speed limit, not at zero or
// NaN, and no neighbour takes a NaN.
TEST_F(BadMotion, OverflowingMotionEndsAtTheSpeedLimit)
{
    constexpr float maxSpeed = 500.0f;
    ShapeWrapper* lightBox = CreateBoxShape(0.5f, 1e-3f);
    PhysicsBody* light = PhysicalWorldCreateMovingBody(world, lightBox, JVec3{20.0, 0.5, 0.0}, Identity, true);
    // The box is so light that impulse over mass overflows: 3e38 / 1e-3 = 3e41, against a float
    // maximum of about 3.4e38.
    GiveImpulse(world, light, JVecF3{3e38f, 0, 0});
    // The square, 1e60, overflows to infinity. Scaling by the limit over an infinite length would
    // give a speed of zero, which the check for 500 rules out.
    SetBodyVelocity(world, upper[0], JVecF3{0, 1e30f, 0});
    SetBodyVelocity(world, upper[1], JVecF3{100.0f, 0, 0});
    // Negative damping multiplies the speed by more than one at each step, so it needs a moving
    // body to act on, hence the 100 above. Its effect appears only after stepping.
    SetPhysicsBodyLinearDamping(world, upper[1], -3e38f);
    EXPECT_TRUE(log.Messages().empty());

    // Read before the first step, so the limit has to be applied by the calls themselves and not
    // by the simulation.
    EXPECT_NEAR(ReadVelocities(world, light).linear.x, maxSpeed, 1e-3f);
    EXPECT_NEAR(ReadVelocities(world, upper[0]).linear.y, maxSpeed, 1e-3f);
    Steps(StepCount);
    for (PhysicsBody* body : {light, upper[0], upper[1], lower[0], lower[1], falling})
    {
        EXPECT_TRUE(IsFinite(ReadTransform(world, body).position));
        EXPECT_TRUE(IsFinite(ReadVelocities(world, body).linear));
    }

    DestroyPhysicalWorldBody(world, light);
    ReleasePhysicsBodyReference(light);
    ReleaseShape(lightBox);
}
