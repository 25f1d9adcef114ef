// Finite rotations whose squared length overflows a float (components from about 2e19 up
// to FLT_MAX) on every export that takes a rotation: each is taken as the same rotation
// scaled down to unit length, the body ends finite, and the world steps on beside another
// body. Each case runs in its own process, since the failure these cases guard against is
// heap corruption in the broad phase.
#include "BadInputSupport.h"
#include "quilex_native.h"
#include "world/WorldTestSupport.h"
#include "world/api/BodyApiTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using namespace BadInput;
using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::ReadTransform;
using WorldTest::StepLength;

namespace {
constexpr JVec3 Beside{-6.5, 0.5, 0.0};
constexpr JQuat Turned{0.0f, 0.6f, 0.0f, 0.8f};

struct HugeRotation
{
    const char* name;
    JQuat rotation;
};

const HugeRotation hugeRotations[] = {
    {"x 1e20", {1e20f, 0.0f, 0.0f, 1.0f}},
    {"y 1e30", {0.0f, 1e30f, 0.0f, 1.0f}},
    {"x and y FLT_MAX", {FLT_MAX, FLT_MAX, 0.0f, 0.0f}},
    {"all four 2e19", {2e19f, -2e19f, 2e19f, 2e19f}},
    {"x and z near FLT_MAX", {-3e38f, 0.0f, -2e38f, 1.0f}},
};

// The rotation divided by its length, computed in double where nothing overflows.
JQuat ScaledToUnit(JQuat rotation)
{
    const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    return JQuat{float(x / length), float(y / length), float(z / length), float(w / length)};
}

// Whether actual is a unit quaternion of the same rotation as expected (q and -q alike).
::testing::AssertionResult SameUnitRotation(JQuat actual, JQuat expected, double tolerance = 1e-6)
{
    if (!IsFinite(actual))
        return ::testing::AssertionFailure() << "not finite";
    const double lengthSq = double(actual.x) * actual.x + double(actual.y) * actual.y + double(actual.z) * actual.z +
        double(actual.w) * actual.w;
    const double dot = double(actual.x) * expected.x + double(actual.y) * expected.y + double(actual.z) * expected.z +
        double(actual.w) * expected.w;
    if (std::abs(lengthSq - 1.0) > 1e-5 || std::abs(std::abs(dot) - 1.0) > tolerance)
        return ::testing::AssertionFailure()
            << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") instead of ("
            << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
    return ::testing::AssertionSuccess();
}

// A world with one moving box at (-8, 0.5, 0), the bystander of every case, and the box
// shape that the cases' bodies use.
class HugeRotationFixture : public WorldTest::BodyApiFixture
{
public:
    using BodyApiFixture::box;
    using BodyApiFixture::Track;
    using BodyApiFixture::world;

    void SetUp() override
    {
        BodyApiFixture::SetUp();
        bystander = Track(PhysicalWorldCreateMovingBody(world, box, JVec3{-8.0, 0.5, 0.0}, Identity, true));
        log.Clear();
    }

    // Steps for the given time; the bystander and the body must stay finite.
    void StepAndExpectFinite(PhysicsBody* body, float time = 1.5f * StepLength)
    {
        ProcessPhysicalWorld(world, time);
        for (PhysicsBody* checked : {bystander, body})
        {
            EXPECT_TRUE(IsFinite(ReadTransform(world, checked).position));
            EXPECT_TRUE(IsFinite(ReadTransform(world, checked).rotation));
        }
    }

    PhysicsBody* bystander = nullptr;
};

struct Entry
{
    const char* name;
    // Gives the body whose rotation the huge one became, with its position.
    PhysicsBody* (*apply)(HugeRotationFixture& fixture, JQuat rotation);
};

PhysicsBody* Created(HugeRotationFixture& f, PhysicsBody* body) { return f.Track(body); }

PhysicsBody* Repositioned(HugeRotationFixture& f, PhysicsBody* body, JQuat rotation, bool activate)
{
    f.Track(body);
    SetBodyPositionAndRotation(f.world, body, Beside, rotation, activate);
    return body;
}

const Entry entries[] = {
    {"PhysicalWorldCreateMovingBody",
        [](HugeRotationFixture& f, JQuat r) {
            return Created(f, PhysicalWorldCreateMovingBody(f.world, f.box, Beside, r, true));
        }},
    {"PhysicalWorldCreateMovingBodyWithAxisLock",
        [](HugeRotationFixture& f, JQuat r) {
            return Created(
                f, PhysicalWorldCreateMovingBodyWithAxisLock(f.world, f.box, Beside, r, JVecF3{0, 1, 0}, true, true));
        }},
    {"PhysicalWorldCreateStaticBody",
        [](HugeRotationFixture& f, JQuat r) {
            return Created(f, PhysicalWorldCreateStaticBody(f.world, f.box, Beside, r, true));
        }},
    {"PhysicalWorldCreateSensor",
        [](HugeRotationFixture& f, JQuat r) {
            return Created(f, PhysicalWorldCreateSensor(f.world, f.box, Beside, r, 2, true));
        }},
    {"SetBodyPositionAndRotation on a static body",
        [](HugeRotationFixture& f, JQuat r) {
            return Repositioned(
                f, PhysicalWorldCreateStaticBody(f.world, f.box, JVec3{0, 0.5, 4}, Turned, true), r, false);
        }},
    {"SetBodyPositionAndRotation on a moving body",
        [](HugeRotationFixture& f, JQuat r) {
            return Repositioned(
                f, PhysicalWorldCreateMovingBody(f.world, f.box, JVec3{0, 0.5, 4}, Turned, true), r, true);
        }},
    {"SetBodyPositionAndRotation on a moving body without activation",
        [](HugeRotationFixture& f, JQuat r) {
            return Repositioned(
                f, PhysicalWorldCreateMovingBody(f.world, f.box, JVec3{0, 0.5, 4}, Turned, true), r, false);
        }},
};

struct EntryCase
{
    std::string name;
    Entry entry;
    HugeRotation rotation;
};

std::vector<EntryCase> EntryCases() { return BadInput::EveryPairing<EntryCase>(entries, hugeRotations); }

void PrintTo(const EntryCase& c, std::ostream* stream) { *stream << c.name; }

class HugeRotationEntry : public HugeRotationFixture, public ::testing::WithParamInterface<EntryCase>
{
};

void PrintTo(const HugeRotation& c, std::ostream* stream) { *stream << c.name; }

class HugeRotationValue : public HugeRotationFixture, public ::testing::WithParamInterface<HugeRotation>
{
};
} // namespace

TEST_P(HugeRotationEntry, BecomesTheUnitRotationAndTheWorldStepsOn)
{
    const EntryCase& c = GetParam();
    PhysicsBody* body = c.entry.apply(*this, c.rotation.rotation);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(log.Messages().empty());

    const WorldTest::BodyTransform placed = ReadTransform(world, body);
    EXPECT_TRUE(SameUnitRotation(placed.rotation, ScaledToUnit(c.rotation.rotation)));
    EXPECT_NEAR(placed.position.x, Beside.x, 1e-6);
    EXPECT_NEAR(placed.position.y, Beside.y, 1e-6);
    EXPECT_NEAR(placed.position.z, Beside.z, 1e-6);

    StepAndExpectFinite(body);
    StepAndExpectFinite(body);
    EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(HugeRotations, HugeRotationEntry, ::testing::ValuesIn(EntryCases()),
    [](const auto& info) { return ReadableName(info); });

// A controlled body turns to the scaled target, from a start where the unscaled product
// with its rotation would overflow.
TEST_P(HugeRotationValue, BodyControlTurnsToTheUnitTarget)
{
    PhysicalWorldRemoveGravity(world);
    PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(world, box, Beside, Turned, true));
    SetBodyControl(world, body, JVecF3{0, 0, 0}, GetParam().rotation, 0.2f);
    EXPECT_TRUE(log.Messages().empty());

    StepAndExpectFinite(body, 3.0f);
    EXPECT_TRUE(SameUnitRotation(ReadTransform(world, body).rotation, ScaledToUnit(GetParam().rotation), 1e-4));
    EXPECT_TRUE(log.Messages().empty());
}

// A compound record with the huge rotation builds the same compound as the scaled one: the
// same inertia, seen through the angular velocity a torque gives, and a body of it steps.
TEST_P(HugeRotationValue, CompoundRecordIsTheScaledRotation)
{
    ShapeWrapper* rod = CreateBoxShapeWithDimensions(JVecF3{1.0f, 0.1f, 0.2f}, 1000.0f);
    const auto compoundTurnedBy = [&](JQuat rotation) {
        SubShapeDefinition records[] = {
            {rotation, JVecF3{0, 0, 0}, 1, rod},
            {Identity, JVecF3{0, 1, 0}, 2, box},
        };
        return CreateStaticCompoundShape(records, 2);
    };
    ShapeWrapper* huge = compoundTurnedBy(GetParam().rotation);
    ShapeWrapper* scaled = compoundTurnedBy(ScaledToUnit(GetParam().rotation));
    EXPECT_TRUE(log.Messages().empty());

    const JVecF3 torque{1.0f, 2.0f, 3.0f};
    const JVecF3 expected = ShapeCalculateResultingAngularVelocity(scaled, torque, 1.0f);
    const JVecF3 actual = ShapeCalculateResultingAngularVelocity(huge, torque, 1.0f);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f * std::abs(expected.x));
    EXPECT_NEAR(actual.y, expected.y, 1e-4f * std::abs(expected.y));
    EXPECT_NEAR(actual.z, expected.z, 1e-4f * std::abs(expected.z));
    EXPECT_FLOAT_EQ(ShapeGetMass(huge), ShapeGetMass(scaled));

    PhysicsBody* body = Track(PhysicalWorldCreateMovingBody(world, huge, Beside, Identity, true));
    ASSERT_NE(body, nullptr);
    StepAndExpectFinite(body);
    EXPECT_TRUE(log.Messages().empty());

    for (ShapeWrapper* shape : {rod, huge, scaled})
        ReleaseShape(shape);
}

INSTANTIATE_TEST_SUITE_P(HugeRotations, HugeRotationValue, ::testing::ValuesIn(hugeRotations),
    [](const auto& info) { return ReadableName(info); });
