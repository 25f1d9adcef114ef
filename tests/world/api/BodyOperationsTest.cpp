// Per-body operations through the exports: damping, impulses, velocity and position
// setters, sleep permission, the y = 0 fix, shape changes and the readers, each on a real
// body, and every operation on a body that was destroyed in its world.
#include "BodyApiTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using WorldTest::BodyApiFixture;
using WorldTest::ExpectNear;
using WorldTest::Identity;
using WorldTest::StepLength;

namespace {
// Calls the body exports on awake, sleeping, static, sensor and destroyed bodies and compares what
// the readers return with values worked out from mass, inertia and step length. A test creates
// bodies through the fixture's helpers, makes its calls, then either reads back at once or runs
// Steps and reads the effect on the motion. The world, the box shape and the captured log are
// shared through the fixture, so bodies meant to move freely within one test stand well apart. A
// sleeping body under gravity serves as a detector: if a call woke it, it falls during the steps,
// otherwise its height stays exactly the same.
constexpr float Pi = 3.14159265f;
// A quarter of pi per step at 60 steps a second, about 47.12 rad/s. The "too fast spin" case
// expects a request for 100 rad/s to end at this value.
constexpr float MaxAngularSpeed = 0.25f * Pi * 60.0f;
// Moment of inertia of the fixture's box (1 m edge, 1000 kg) about any axis.
constexpr float BoxInertia = BodyApiFixture::BoxMass * 2.0f / 12.0f;

// Builds the quaternion from the half angle. The axis must have unit length, because it is not
// normalised here. A quarter turn about z gives {0, 0, 0.7071, 0.7071}; angles between pi and 2 pi
// give a negative w, which the hemisphere tests depend on.
JQuat RotationAbout(JVecF3 axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    return JQuat{axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

class BodyOperationsApi : public BodyApiFixture
{
};
} // namespace

TEST_F(BodyOperationsApi, DampingScalesVelocityAfterGravityInEveryStep)
{
    struct Case
    {
        const char* name;
        // Chooses the export: false calls the linear-only setter, and the angular value of the
        // case is then unused.
        bool setAngular;
        float linear;
        float angular;
        float expectedAngular; // the damping the body ends up with
    };
    const Case cases[] = {
        {"linear only keeps the default angular damping", false, 0.5f, 0.0f, 0.05f},
        {"linear and angular", true, 0.5f, 2.0f, 2.0f},
        {"negative values are stored unchanged", true, -1.0f, -0.5f, -0.5f},
    };

    constexpr int StepCount = 30;
    std::vector<PhysicsBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Ten metres apart so the boxes cannot touch, and with nothing below them, so gravity and
        // damping alone shape the motion.
        PhysicsBody* body = MovingBox(JVec3{10.0 * static_cast<double>(i), 100.0, 0.0});
        if (cases[i].setAngular)
            SetPhysicsBodyLinearAndAngularDamping(world, body, cases[i].linear, cases[i].angular);
        else
            SetPhysicsBodyLinearDamping(world, body, cases[i].linear);
        // Set after the damping and before the first step, so the spin decays from exactly 2 rad/s
        // over all 30 steps.
        SetBodyAngularVelocity(world, body, JVecF3{0.0f, 2.0f, 0.0f});
        bodies.push_back(body);
    }

    Steps(StepCount);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        float fall = 0.0f;
        float spin = 2.0f;
        for (int step = 0; step < StepCount; ++step)
        {
            // The order matters: gravity is added first and the sum is then scaled. With damping
            // 0.5 and a step of 1/60 s, the first step gives -0.1635 * 0.99167 = -0.1621. With
            // damping -1 the factor is 1.0167, so the speed grows beyond free fall.
            fall = (fall - 9.81f * StepLength) * std::max(0.0f, 1.0f - cases[i].linear * StepLength);
            // Gravity does not act on spin, so this is a pure power. With damping 2 the factor is
            // 0.9667 a step, which leaves about 0.72 of the initial 2 rad/s after 30 steps.
            spin *= std::max(0.0f, 1.0f - cases[i].expectedAngular * StepLength);
        }
        // The tolerance is relative, a thousandth of the expected speed, since rounding in 30
        // single precision steps grows with the value.
        EXPECT_NEAR(Velocity(bodies[i]).y, fall, 1e-3f * std::abs(fall));
        EXPECT_NEAR(AngularVelocity(bodies[i]).y, spin, 1e-3f * spin);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, ImpulsesChangeVelocityByImpulseOverMassWithoutWaking)
{
    // Without gravity the impulses are the sole source of speed, so the awake body's path can be
    // predicted exactly.
    PhysicalWorldRemoveGravity(world);
    PhysicsBody* awake = MovingBox(JVec3{0.0, 0.0, 0.0});
    PhysicsBody* sleeping = SleepingBox(JVec3{10.0, 0.0, 0.0});

    for (PhysicsBody* body : {awake, sleeping})
    {
        // Removes the default damping, which would otherwise wear the small speeds down during the
        // 30 steps.
        SetPhysicsBodyLinearAndAngularDamping(world, body, 0.0f, 0.0f);
        GiveImpulse(world, body, JVecF3{100.0f, 0.0f, -50.0f});
        // An angular impulse equal to the moment of inertia, 1000 * 2 / 12 = 166.7, gives exactly
        // 1 rad/s.
        GiveAngularImpulse(world, body, JVecF3{0.0f, BoxInertia, 0.0f});
        // Read before any step runs: the impulse acts on the stored velocity at once. 100 / 1000
        // kg gives 0.1 m/s and -50 / 1000 kg gives -0.05 m/s, for the sleeping body too.
        ExpectNear(Velocity(body), JVecF3{0.1f, 0.0f, -0.05f}, 1e-5f);
        ExpectNear(AngularVelocity(body), JVecF3{0.0f, 1.0f, 0.0f}, 1e-4f);
    }

    Steps(30);

    // The awake body moved half a second at its new speed; the sleeping one kept the
    // velocity and stayed where it was.
    ExpectNear(Position(awake), JVec3{0.05, 0.0, -0.025}, 1e-4);
    // Had the impulse woken this body, it would have drifted 0.05 m in x, far more than the
    // tolerance.
    ExpectNear(Position(sleeping), JVec3{10.0, 0.0, 0.0}, 1e-9);
    ExpectNear(Velocity(sleeping), JVecF3{0.1f, 0.0f, -0.05f}, 1e-5f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, VelocitySettersZeroLockedAxesAndClampToTheMaximumSpeed)
{
    enum class Call
    {
        Velocity,
        AngularVelocity,
        Both,
        AngularImpulse
    };
    struct Case
    {
        const char* name;
        // A component of 1 locks translation along that axis; 0 leaves it free.
        JVecF3 lockedAxes;
        // When true, rotation about x and z is locked and only the turn about y remains.
        bool lockRotation;
        Call call;
        JVecF3 linear;
        JVecF3 angular;
        JVecF3 expectedLinear;
        JVecF3 expectedAngular;
    };
    // Used both for "no axis locked" and as the zero vector for velocities that a case neither
    // sets nor expects.
    constexpr JVecF3 None{0.0f, 0.0f, 0.0f};
    constexpr JVecF3 YAxis{0.0f, 1.0f, 0.0f};
    // The speed limit applies to the length of the vector, not to each component: {600, 800, 0}
    // has length 1000 and comes back as {300, 400, 0}, length 500, in the same direction. Locked
    // axes are zeroed and the other components are left alone.
    const Case cases[] = {
        {"free velocity", None, false, Call::Velocity, {1, 2, 3}, None, {1, 2, 3}, None},
        {"y translation locked", YAxis, false, Call::Velocity, {1, 2, 3}, None, {1, 0, 3}, None},
        {"too fast keeps its direction", None, false, Call::Velocity, {600, 800, 0}, None, {300, 400, 0}, None},
        {"too fast spin", None, false, Call::AngularVelocity, None, {100, 0, 0}, None, {MaxAngularSpeed, 0, 0}},
        {"only rotation about y", YAxis, true, Call::AngularVelocity, None, {1, 2, 3}, None, {0, 2, 0}},
        {"angular impulse about y only", YAxis, true, Call::AngularImpulse, None, {BoxInertia, BoxInertia, BoxInertia},
            None, {0, 1, 0}},
        {"both at once", YAxis, false, Call::Both, {1, 2, 3}, {0, 0, 1}, {1, 0, 3}, {0, 0, 1}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh body, so no velocity carries over from the case before. The loop
        // runs no step between call and readers, so gravity and damping have no part in the
        // result.
        PhysicsBody* body = LockedBox(c.lockedAxes, c.lockRotation);
        switch (c.call)
        {
        case Call::Velocity:
            SetBodyVelocity(world, body, c.linear);
            break;
        case Call::AngularVelocity:
            SetBodyAngularVelocity(world, body, c.angular);
            break;
        case Call::Both:
            SetBodyVelocityAndAngularVelocity(world, body, c.linear, c.angular);
            break;
        case Call::AngularImpulse:
            GiveAngularImpulse(world, body, c.angular);
            break;
        }
        ExpectNear(Velocity(body), c.expectedLinear, 1e-3f);
        ExpectNear(AngularVelocity(body), c.expectedAngular, 1e-3f);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, TransformIsTheOriginEvenWhenTheCentreOfMassIsElsewhere)
{
    // One box shifted 1 m along x, so the compound's centre of mass lies at {1, 0, 0} while its
    // origin stays at zero. A mix-up of the two points then shows as an error of a whole metre.
    SubShapeDefinition offCentre{Identity, JVecF3{1.0f, 0.0f, 0.0f}, 0, box};
    ShapeWrapper* compound = CreateStaticCompoundShape(&offCentre, 1);
    // The quarter turn carries the offset from x to y. With the origin at {3, 4, 5} the centre of
    // mass is at {3, 5, 5}, so a reader returning that point would fail the first check.
    const JQuat quarterTurn = RotationAbout(JVecF3{0.0f, 0.0f, 1.0f}, Pi / 2.0f);
    PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(world, compound, JVec3{3, 4, 5}, quarterTurn, false));
    // The handle is given up while the body goes on using the shape; the body must not depend on
    // the caller's handle.
    ReleaseShape(compound);

    ExpectNear(Position(body), JVec3{3, 4, 5}, 1e-6);
    ExpectNear(Rotation(body), quarterTurn, 1e-6f);

    // Sets the position alone; the check after it makes sure that the quarter turn survives.
    SetBodyPosition(world, body, JVec3{10, 20, 30}, false);
    ExpectNear(Position(body), JVec3{10, 20, 30}, 1e-6);
    ExpectNear(Rotation(body), quarterTurn, 1e-6f);

    const JQuat halfTurn = RotationAbout(JVecF3{0.0f, 1.0f, 0.0f}, Pi);
    // Position and rotation change together, so the offset of the centre of mass has to be turned
    // with the new rotation: it now points along -x, which puts that centre at {-2, -2, -3}.
    SetBodyPositionAndRotation(world, body, JVec3{-1, -2, -3}, halfTurn, false);
    ExpectNear(Position(body), JVec3{-1, -2, -3}, 1e-6);
    ExpectNear(Rotation(body), halfTurn, 1e-6f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, PositionSettersWakeTheBodyOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        // Takes x so that a move changes the height alone and the body stays in its own column,
        // clear of the others.
        std::function<void(PhysicalWorld*, PhysicsBody*, double x)> move;
        double expectedStart; // height the body is at after the call
        bool expectFalls;
    };
    const Case cases[] = {
        {"position without activation",
            [](auto w, auto b, double x) {
                SetBodyPosition(w, b, {x, 6, 0}, false);
            },
            6.0, false},
        {"position with activation",
            [](auto w, auto b, double x) {
                SetBodyPosition(w, b, {x, 6, 0}, true);
            },
            6.0, true},
        {"unchanged transform without activation",
            [](auto w, auto b, double x) {
                // Sets the very transform the body already has. Together with the next case it
                // shows that waking depends on the flag and not on whether anything moved.
                SetBodyPositionAndRotation(w, b, {x, 5, 0}, Identity, false);
            },
            5.0, false},
        {"unchanged transform with activation",
            [](auto w, auto b, double x) {
                SetBodyPositionAndRotation(w, b, {x, 5, 0}, Identity, true);
            },
            5.0, true},
    };

    std::vector<PhysicsBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const double x = 10.0 * static_cast<double>(i);
        bodies.push_back(SleepingBox(JVec3{x, 5.0, 0.0}));
        cases[i].move(world, bodies.back(), x);
    }

    // Twenty steps are a third of a second, in which a woken body falls about 0.57 m, well past
    // the 0.1 m margin used below.
    Steps(20);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const double y = Position(bodies[i]).y;
        // A sleeping body is not integrated, so its height can be compared exactly; 5 and 6 have
        // exact floating point values.
        if (cases[i].expectFalls)
            EXPECT_LT(y, cases[i].expectedStart - 0.1);
        else
            EXPECT_EQ(y, cases[i].expectedStart);
    }

    // A static body moves when asked and is never woken.
    PhysicsBody* wall = Track(PhysicalWorldCreateStaticBody(world, box, JVec3{0, -20, 0}, Identity, true));
    // Asks for activation on purpose: the flag must do no harm on a body that cannot be active.
    SetBodyPosition(world, wall, JVec3{0, -30, 0}, true);
    Steps(2);
    ExpectNear(Position(wall), JVec3{0, -30, 0}, 1e-12);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, FixBodyYCoordinateToZeroMovesOnlyBodiesOffThePlane)
{
    struct Case
    {
        double y;
        bool fixed;
    };
    // The limit is 0.0005 as a float, a little above 0.0005 as a double.
    const double limit = static_cast<double>(0.0005f);
    // The limit itself still counts as on the plane, on both sides; the next double above it is
    // the first value that gets fixed. An exact 0 needs no move and so reports false.
    const Case cases[] = {{0.0005, false}, {limit, false}, {-limit, false}, {std::nextafter(limit, 1.0), true},
        {0.0006, true}, {-0.0006, true}, {0.0, false}, {-7.5, true}};

    // A tilt that is neither identity nor about y, so a fix that reset or flattened the rotation
    // would be noticed.
    const JQuat tilted = RotationAbout(JVecF3{1.0f, 0.0f, 0.0f}, 0.3f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y);
        PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(world, box, JVec3{3.0, c.y, -2.0}, tilted, false));
        // The return value tells whether the body was moved, not whether the call succeeded: a
        // body within the limit gives false as well.
        EXPECT_EQ(FixBodyYCoordinateToZero(world, body), c.fixed);

        const JVec3 position = Position(body);
        EXPECT_NEAR(position.x, 3.0, 1e-12);
        EXPECT_NEAR(position.z, -2.0, 1e-12);
        // A fixed body must be at exactly 0, while one left alone keeps its small offset rather
        // than being rounded to the plane.
        if (c.fixed)
            EXPECT_EQ(position.y, 0.0);
        else
            EXPECT_NEAR(position.y, c.y, 1e-12);
        ExpectNear(Rotation(body), tilted, 1e-6f);
    }

    // The fix never wakes a sleeping body: it stays on the plane despite gravity.
    PhysicsBody* sleeping = SleepingBox(JVec3{20.0, 5.0, 0.0});
    EXPECT_TRUE(FixBodyYCoordinateToZero(world, sleeping));
    Steps(20);
    ExpectNear(Position(sleeping), JVec3{20.0, 0.0, 0.0}, 1e-12);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, ChangedShapeGivesNewMassAndCollisionAndTheHandleMayGo)
{
    // The dimensions are half extents: half a metre in y with the centre at -0.5 puts the top of
    // the floor at y = 0.
    ShapeWrapper* floor = CreateBoxShapeWithDimensions(JVecF3{50.0f, 0.5f, 50.0f}, 1000.0f);
    Track(PhysicalWorldCreateStaticBody(world, floor, JVec3{0.0, -0.5, 0.0}, Identity, true));
    ReleaseShape(floor);

    PhysicsBody* body = MovingBox(JVec3{0.0, 3.0, 0.0});
    ShapeWrapper* bigSphere = CreateSphereShape(1.0f, 1000.0f);
    // About 4189 kg for a radius of 1 m at density 1000, against the 1000 kg of the box that the
    // body started with.
    const float sphereMass = ShapeGetMass(bigSphere);
    ChangeBodyShape(world, body, bigSphere, true);
    // Released while the body still has to fall and land on this shape, so the body must keep the
    // shape alive by itself.
    ReleaseShape(bigSphere);

    // Lands on its new, larger surface.
    Steps(180);
    // The sphere's centre rests one radius above the floor, at 1.0; with the old box it would be
    // at 0.5. The fall of 2 m takes about 0.64 s, so three seconds leave time to settle.
    EXPECT_NEAR(Position(body).y, 1.0, 0.03);

    PhysicalWorldRemoveGravity(world);
    // Clears what is left of the landing, so the velocity read below comes from the impulse alone.
    SetBodyVelocity(world, body, JVecF3{0.0f, 0.0f, 0.0f});
    // An impulse equal to the new mass gives 1 m/s. If the body still had the box's 1000 kg, it
    // would be about 4.2 m/s.
    GiveImpulse(world, body, JVecF3{sphereMass, 0.0f, 0.0f});
    ExpectNear(Velocity(body), JVecF3{1.0f, 0.0f, 0.0f}, 1e-4f);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, ShapeChangesThatMustNotWakeTheBody)
{
    // Half extent 1 m, so the edge is 2 m and the mass is 8 * 1000 = 8000 kg.
    ShapeWrapper* bigBox = CreateBoxShape(1.0f, 1000.0f);

    // The current shape again: nothing changes, the body keeps sleeping.
    PhysicsBody* same = SleepingBox(JVec3{0.0, 5.0, 0.0});
    // Activation is requested, yet an unchanged shape must leave the body asleep.
    ChangeBodyShape(world, same, box, true);

    // A detached body gets the shape and its mass, and is not woken by it.
    PhysicsBody* detached = MovingBox(JVec3{10.0, 5.0, 0.0});
    PhysicalWorldDetachBody(world, detached);
    ChangeBodyShape(world, detached, bigBox, true);
    // Added back without activation. If the request to wake from the shape change had been
    // remembered, the body would fall in the steps below.
    PhysicalWorldAddBody(world, detached, false);

    Steps(20);
    ExpectNear(Position(same), JVec3{0.0, 5.0, 0.0}, 1e-12);
    ExpectNear(Position(detached), JVec3{10.0, 5.0, 0.0}, 1e-12);

    // 800 / 8000 kg gives 0.1 m/s; the mass of the old box would give 0.8.
    GiveImpulse(world, detached, JVecF3{800.0f, 0.0f, 0.0f});
    ExpectNear(Velocity(detached), JVecF3{0.1f, 0.0f, 0.0f}, 1e-5f);
    // Checked here, before the refused call below adds its own message to the log.
    EXPECT_EQ(log.CountAtLevel(3), 0);

    // A handle without a shape is refused and the body keeps its shape and mass.
    ShapeWrapper* empty = CreateConvexShape(nullptr, 0, 1000.0f, 1.0f, 0.05f);
    ChangeBodyShape(world, detached, empty, true);
    EXPECT_EQ(log.Count("ChangeBodyShape refused a shape handle that holds no shape"), 1);
    // The body still carries 0.1 m/s from the first impulse. Without this reset the second one
    // would bring it to 0.2 and the check of the mass would fail.
    SetBodyVelocity(world, detached, JVecF3{0.0f, 0.0f, 0.0f});
    GiveImpulse(world, detached, JVecF3{800.0f, 0.0f, 0.0f});
    ExpectNear(Velocity(detached), JVecF3{0.1f, 0.0f, 0.0f}, 1e-5f);

    // A handle that holds no shape still has to be released by the caller.
    ReleaseShape(empty);
    ReleaseShape(bigBox);
}

TEST_F(BodyOperationsApi, SleepPermissionDecidesWhetherASlowBodyStops)
{
    // With gravity on, the bodies would speed up and neither would count as slow.
    PhysicalWorldRemoveGravity(world);
    PhysicsBody* allowed = MovingBox(JVec3{0.0, 0.0, 0.0});
    PhysicsBody* forbidden = MovingBox(JVec3{10.0, 0.0, 0.0});
    for (PhysicsBody* body : {allowed, forbidden})
    {
        // No damping, so a loss of speed can only come from falling asleep.
        SetPhysicsBodyLinearAndAngularDamping(world, body, 0.0f, 0.0f);
        SetBodyVelocity(world, body, JVecF3{0.01f, 0.0f, 0.0f});
    }
    SetBodyAllowSleep(world, allowed, true);
    SetBodyAllowSleep(world, forbidden, false);

    // One and a half seconds, long enough for the slow body that may sleep to be put to sleep.
    Steps(90);
    // Falling asleep clears the velocity, which is how the test tells the two bodies apart: the
    // forbidden one still drifts at 0.01 m/s.
    ExpectNear(Velocity(allowed), JVecF3{0.0f, 0.0f, 0.0f}, 1e-9f);
    ExpectNear(Velocity(forbidden), JVecF3{0.01f, 0.0f, 0.0f}, 1e-6f);

    // Forbidding sleep does not wake a sleeping body.
    PhysicalWorldSetGravity(world, JVecF3{0.0f, -9.81f, 0.0f});
    PhysicsBody* sleeping = SleepingBox(JVec3{20.0, 5.0, 0.0});
    SetBodyAllowSleep(world, sleeping, false);
    // Gravity is back on, so a body woken by the call would drop about 0.57 m in these steps.
    Steps(20);
    ExpectNear(Position(sleeping), JVec3{20.0, 5.0, 0.0}, 1e-12);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, StaticBodiesAndSensorsHaveNoMotionToRead)
{
    PhysicsBody* wall = Track(PhysicalWorldCreateStaticBody(world, box, JVec3{0, 0, 0}, Identity, true));
    PhysicsBody* sensor = Track(PhysicalWorldCreateSensor(world, box, JVec3{5, 0, 0}, Identity, 2, false));

    for (PhysicsBody* body : {wall, sensor})
    {
        // Motion changes on a body that cannot move are ignored.
        SetPhysicsBodyLinearAndAngularDamping(world, body, 1.0f, 1.0f);
        GiveImpulse(world, body, JVecF3{1, 2, 3});
        GiveAngularImpulse(world, body, JVecF3{1, 2, 3});
        SetBodyVelocityAndAngularVelocity(world, body, JVecF3{1, 2, 3}, JVecF3{1, 2, 3});
        SetBodyAllowSleep(world, body, false);

        // Filled with 7 so that the zeros checked below must have been written by the reader;
        // outputs left untouched would fail.
        JVecF3 velocity{7, 7, 7};
        JVecF3 angularVelocity{7, 7, 7};
        ReadPhysicsBodyVelocity(world, body, &velocity, &angularVelocity);
        ExpectNear(velocity, JVecF3{0, 0, 0}, 0.0f);
        ExpectNear(angularVelocity, JVecF3{0, 0, 0}, 0.0f);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyOperationsApi, EveryOperationOnADestroyedBodyFailsWithItsMessage)
{
    // Captured by the last case and used when that case runs, so it is released after the loop.
    ShapeWrapper* sphere = CreateSphereShape(0.5f, 1000.0f);
    struct Case
    {
        const char* message; // empty: the operation reports nothing
        std::function<void(PhysicalWorld*, PhysicsBody*)> call;
    };
    const Case cases[] = {
        {"Couldn't lock body for setting damping", [](auto w, auto b) { SetPhysicsBodyLinearDamping(w, b, 1); }},
        {"Couldn't lock body for setting damping",
            [](auto w, auto b) { SetPhysicsBodyLinearAndAngularDamping(w, b, 1, 1); }},
        {"Couldn't lock body for reading transform",
            [](auto w, auto b) {
                // The outputs start at 7 to prove that a failed read overwrites them with zeros
                // instead of leaving old values.
                JVec3 position{7, 7, 7};
                JQuat rotation{7, 7, 7, 7};
                ReadPhysicsBodyTransform(w, b, &position, &rotation);
                ExpectNear(position, JVec3{0, 0, 0}, 0.0);
                // All four components are zero, not the identity, so after a failed read the
                // result is not a usable rotation.
                ExpectNear(rotation, JQuat{0, 0, 0, 0}, 0.0f);
            }},
        {"Couldn't lock body for reading velocity",
            [](auto w, auto b) {
                JVecF3 velocity{7, 7, 7};
                JVecF3 angularVelocity{7, 7, 7};
                ReadPhysicsBodyVelocity(w, b, &velocity, &angularVelocity);
                ExpectNear(velocity, JVecF3{0, 0, 0}, 0.0f);
                ExpectNear(angularVelocity, JVecF3{0, 0, 0}, 0.0f);
            }},
        {"Couldn't lock body for giving impulse",
            [](auto w, auto b) {
                GiveImpulse(w, b, {1, 0, 0});
            }},
        {"Couldn't lock body for giving angular impulse",
            [](auto w, auto b) {
                GiveAngularImpulse(w, b, {1, 0, 0});
            }},
        {"Couldn't lock body for setting velocity",
            [](auto w, auto b) {
                SetBodyVelocity(w, b, {1, 0, 0});
            }},
        {"Couldn't lock body for setting angular velocity",
            [](auto w, auto b) {
                SetBodyAngularVelocity(w, b, {1, 0, 0});
            }},
        {"Couldn't lock body for setting velocity and angular velocity",
            [](auto w, auto b) {
                SetBodyVelocityAndAngularVelocity(w, b, {1, 0, 0}, {1, 0, 0});
            }},
        {"Couldn't lock body for setting allow sleep", [](auto w, auto b) { SetBodyAllowSleep(w, b, false); }},
        {"Can't lock body for y-position fix", [](auto w, auto b) { EXPECT_FALSE(FixBodyYCoordinateToZero(w, b)); }},
        {"",
            [](auto w, auto b) {
                SetBodyPosition(w, b, {1, 1, 1}, true);
            }},
        {"",
            [](auto w, auto b) {
                SetBodyPositionAndRotation(w, b, {1, 1, 1}, Identity, true);
            }},
        {"", [sphere](auto w, auto b) { ChangeBodyShape(w, b, sphere, true); }},
    };

    PhysicsBody* body = MovingBox(JVec3{0.0, 2.0, 0.0});
    // A body created later may reuse the freed slot: the old id must still find nothing.
    DestroyPhysicalWorldBody(world, body);
    // Placed where the destroyed body was, and given no step before the checks at the end, so any
    // change in it must come from a call that went to the wrong body.
    PhysicsBody* successor = MovingBox(JVec3{0.0, 2.0, 0.0});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Emptied for each case, because two cases share one message and the counts below must
        // belong to a single call.
        log.Clear();
        // Passes the handle of the destroyed body; looking the body up has to fail without
        // touching anything else.
        c.call(world, body);
        const bool reports = !std::string(c.message).empty();
        // Exactly one message at level 3, or none at all for the position and shape setters, which
        // ignore a missing body silently.
        EXPECT_EQ(log.CountAtLevel(3), reports ? 1 : 0);
        if (reports)
        {
            EXPECT_EQ(log.Count(c.message), 1);
        }
    }

    // None of it reached the body now in the freed slot.
    ExpectNear(Position(successor), JVec3{0.0, 2.0, 0.0}, 1e-12);
    // Had a call reached this body, it would be at {1, 1, 1} or have a speed of 1 m/s, so exact
    // zero is a strict test.
    ExpectNear(Velocity(successor), JVecF3{0, 0, 0}, 0.0f);
    ReleaseShape(sphere);
}

TEST_F(BodyOperationsApi, RotationsReadBackAsSetAndStayExactWhileNothingTurnsTheBodies)
{
    PhysicalWorldRemoveGravity(world);
    struct Placed
    {
        PhysicsBody* body;
        // The unit quaternion that the body should report, even when it was created from one of
        // twice that length.
        JQuat normalised;
        // What was read straight after creation; the exact comparison after the steps uses this
        // value.
        JQuat afterCreation;
    };
    // Odd bodies get a lopsided compound, whose principal axes are turned in its frame.
    SubShapeDefinition parts[] = {
        {Identity, JVecF3{0, 0, 0}, 0, box}, {RotationAbout(JVecF3{0, 0, 1}, 0.5f), JVecF3{1.0f, 0.5f, 0.2f}, 0, box}};
    ShapeWrapper* lopsided = CreateStaticCompoundShape(parts, 2);

    std::vector<Placed> placed;
    for (int index = 0; index < 50; ++index)
    {
        // Angles about y all round the circle, so half of the quaternions have w < 0; every
        // fifth one is given at twice unit length.
        const float scale = index % 5 == 0 ? 2.0f : 1.0f;
        // Bodies 25 to 49 have angles above pi and therefore a negative w. The extra 0.01 avoids
        // the exact identity at index 0 and the exact half turn at index 25.
        const JQuat rotation = RotationAbout(JVecF3{0, 1, 0}, 2.0f * Pi * static_cast<float>(index) / 50.0f + 0.01f);
        // Scaling all four components keeps the rotation but not the unit length. Every fifth
        // index is even and odd in turn, so both shapes get scaled quaternions.
        const JQuat given{rotation.x * scale, rotation.y * scale, rotation.z * scale, rotation.w * scale};
        PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(
            world, index % 2 == 0 ? box : lopsided, JVec3{4.0 * index, 0, 0}, given, true));
        placed.push_back({body, rotation, Rotation(body)});
        ExpectNear(placed.back().afterCreation, rotation, 1e-6f);
    }

    Steps(3);
    for (const Placed& next : placed)
    {
        const JQuat now = Rotation(next.body);
        // Compared bit for bit in value with the first reading rather than with the requested
        // rotation: creation may round, but steps without spin must not add any drift.
        EXPECT_EQ(now.x, next.afterCreation.x);
        EXPECT_EQ(now.y, next.afterCreation.y);
        EXPECT_EQ(now.z, next.afterCreation.z);
        EXPECT_EQ(now.w, next.afterCreation.w);
    }
    ReleaseShape(lopsided);
}

TEST_F(BodyOperationsApi, SpinningBodysQuaternionTurnsOnIntoTheOtherHemisphereWithoutJumps)
{
    PhysicalWorldRemoveGravity(world);
    PhysicsBody* body = MovingBox(JVec3{0, 0, 0});
    // Well below the limit of about 47 rad/s, so the speed is not clamped.
    SetBodyAngularVelocity(world, body, JVecF3{0, 10, 0});

    // About 1/6 rad a step: consecutive quaternions of a continuous turn differ little.
    JQuat previous = Rotation(body);
    bool reachedNegativeW = false;
    for (int step = 0; step < 120; ++step)
    {
        Steps(1);
        const JQuat current = Rotation(body);
        // For unit quaternions this is the cosine of half the angle between them. A turn of 1/6
        // rad gives cos(1/12) = 0.9965, just above the bound, while a flip to the equivalent
        // quaternion of opposite sign would give about -0.9965.
        const float dot =
            previous.x * current.x + previous.y * current.y + previous.z * current.z + previous.w * current.w;
        EXPECT_GT(dot, 0.99f) << "step " << step;
        // Remembers whether w was clearly negative at some step. Without it the loop would also
        // pass for a body that hardly turned. With w = cos(angle / 2), -0.5 is passed at about
        // 4.19 rad, some 26 steps in.
        reachedNegativeW = reachedNegativeW || current.w < -0.5f;
        previous = current;
    }
    EXPECT_TRUE(reachedNegativeW) << "more than half a turn about y takes w below 0";
}
