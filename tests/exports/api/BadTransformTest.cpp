// Positions and rotations that the broad phase cannot hold: non-finite components, zero
// or near-zero rotations and positions beyond 1e15 m. Every export that takes one refuses
// it with an Error message naming the export, the world steps on, and its bodies stay
// finite. Each case runs in its own process, since the failure these cases guard against
// is heap corruption in the broad phase.
#include "BadInputSupport.h"
#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BadInput;
using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::ReadTransform;
using WorldTest::StepLength;

namespace {
// A position that the exports accept, used where only the rotation is bad. It lies 11 from the
// bystander, so the two boxes do not touch.
constexpr JVec3 Good{3.0, 0.5, 0.0};

// A world with one moving box at (-8, 0.5, 0), the bystander of every case.
class BadTransform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
        // The bystander is in the world before the bad call, so harm done to the broad phase by
        // that call can reach it.
        bystander = PhysicalWorldCreateMovingBody(world, box, JVec3{-8.0, 0.5, 0.0}, Identity, true);
        log.Clear();
    }

    void TearDown() override
    {
        // The body leaves the world before its reference and its shape are released, and the world
        // is destroyed last.
        DestroyPhysicalWorldBody(world, bystander);
        ReleasePhysicsBodyReference(bystander);
        ReleaseShape(box);
        DestroyPhysicalWorld(world);
    }

    // One process call of one step, after which the bystander must still be finite.
    void StepAndExpectFiniteBystander()
    {
        // One and a half step lengths run exactly one step on a fresh world, with half a step of
        // margin on either side against rounding.
        ProcessPhysicalWorld(world, StepLength * 1.5f);
        EXPECT_TRUE(IsFinite(ReadTransform(world, bystander).position));
        EXPECT_TRUE(IsFinite(ReadTransform(world, bystander).rotation));
    }

    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
    PhysicsBody* bystander = nullptr;
};

struct Transform
{
    const char* name;
    JVec3 position;
    JQuat rotation;
};

// Each row is bad in its position or in its rotation, with the other part good. 1e150 is finite as
// a double but becomes infinite as a float. The near zero rotation has a length of about 1.4e-7,
// below the minimum of 1e-6.
const Transform badTransforms[] = {
    {"NaN position", {NaN, NaN, NaN}, Identity},
    {"infinite position", {Inf, Inf, Inf}, Identity},
    {"position 1e150", {1e150, 1e150, 1e150}, Identity},
    {"one NaN coordinate", {3.0, NaN, 0.0}, Identity},
    {"one coordinate at minus infinity", {3.0, 0.5, -Inf}, Identity},
    {"x just beyond 1e15", {1.0000001e15, 0.5, 0.0}, Identity},
    {"z at minus 1e16", {0.0, 0.5, -1e16}, Identity},
    {"NaN rotation", Good, {NaNf, 0.0f, 0.0f, 1.0f}},
    {"zero rotation", Good, {0.0f, 0.0f, 0.0f, 0.0f}},
    {"near zero rotation", Good, {0.0f, 1e-7f, 0.0f, 1e-7f}},
    {"infinite rotation", Good, {0.0f, 0.0f, Inff, 1.0f}},
};

// Gives exports with different parameter lists one signature, so that they can share the table of
// transforms. The arguments that do not matter here are fixed in the lambdas.
struct Creator
{
    // Also the start of the expected error message, so it must match the export's name exactly.
    const char* name;
    PhysicsBody* (*create)(PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation);
};

const Creator creators[] = {
    {"PhysicalWorldCreateMovingBody",
        [](PhysicalWorld* w, ShapeWrapper* s, JVec3 p, JQuat r) {
            return PhysicalWorldCreateMovingBody(w, s, p, r, true);
        }},
    {"PhysicalWorldCreateMovingBodyWithAxisLock",
        [](PhysicalWorld* w, ShapeWrapper* s, JVec3 p, JQuat r) {
            return PhysicalWorldCreateMovingBodyWithAxisLock(w, s, p, r, JVecF3{0, 1, 0}, true, true);
        }},
    {"PhysicalWorldCreateStaticBody",
        [](PhysicalWorld* w, ShapeWrapper* s, JVec3 p, JQuat r) {
            return PhysicalWorldCreateStaticBody(w, s, p, r, true);
        }},
    {"PhysicalWorldCreateSensor",
        [](PhysicalWorld* w, ShapeWrapper* s, JVec3 p, JQuat r) {
            return PhysicalWorldCreateSensor(w, s, p, r, 2, true);
        }},
};

struct CreationCase
{
    // A string and not a pointer, because the name is joined at run time from the creator's and
    // the transform's.
    std::string name;
    Creator creator;
    Transform transform;
};

// Four creators with eleven transforms give 44 cases.
std::vector<CreationCase> CreationCases() { return BadInput::EveryPairing<CreationCase>(creators, badTransforms); }

void PrintTo(const CreationCase& c, std::ostream* stream) { *stream << c.name; }

class RefusedCreation : public BadTransform, public ::testing::WithParamInterface<CreationCase>
{
};

struct SetterCase
{
    std::string name;
    Transform transform;
    // Chooses the export: true calls SetBodyPositionAndRotation, false calls SetBodyPosition,
    // which is not given the transform's rotation.
    bool withRotation;
};

std::vector<SetterCase> SetterCases()
{
    std::vector<SetterCase> cases;
    for (const Transform& transform : badTransforms)
    {
        const bool badRotation = transform.position.x == Good.x && transform.position.y == Good.y;
        if (!badRotation)
            cases.push_back({std::string("SetBodyPosition ") + transform.name, transform, false});
        cases.push_back({std::string("SetBodyPositionAndRotation ") + transform.name, transform, true});
    }
    return cases;
}

void PrintTo(const SetterCase& c, std::ostream* stream) { *stream << c.name; }

class RefusedSetter : public BadTransform, public ::testing::WithParamInterface<SetterCase>
{
};
} // namespace

TEST_P(RefusedCreation, GivesNullAndAnErrorAndTheWorldStepsOn)
{
    const CreationCase& c = GetParam();
    // A refused creation gives null, so there is no body to destroy or release afterwards.
    EXPECT_EQ(c.creator.create(world, box, c.transform.position, c.transform.rotation), nullptr);
    EXPECT_TRUE(OneErrorStartingWith(log, std::string(c.creator.name) + " refused "));
    // Damage to the broad phase may show only when it is next used, so the world has to step after
    // the refusal.
    StepAndExpectFiniteBystander();
}

INSTANTIATE_TEST_SUITE_P(BadTransforms, RefusedCreation, ::testing::ValuesIn(CreationCases()),
    [](const auto& info) { return ReadableName(info); });

TEST_P(RefusedSetter, LeavesTheBodyAsItWasAndTheWorldStepsOn)
{
    const SetterCase& c = GetParam();
    // A unit rotation (0.36 + 0.64 = 1) that differs from Identity. The rows with a bad position
    // carry Identity, so applying only their rotation would turn y from 0.6 to 0.
    const JQuat turned{0.0f, 0.6f, 0.0f, 0.8f};
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, box, Good, turned, true);
    // The body is created after SetUp cleared the log, so it is cleared again to leave only the
    // setter's message.
    log.Clear();

    if (c.withRotation)
        SetBodyPositionAndRotation(world, body, c.transform.position, c.transform.rotation, true);
    else
        SetBodyPosition(world, body, c.transform.position, true);

    const char* exportName = c.withRotation ? "SetBodyPositionAndRotation" : "SetBodyPosition";
    EXPECT_TRUE(OneErrorStartingWith(log, std::string(exportName) + " refused "));
    const WorldTest::BodyTransform after = ReadTransform(world, body);
    // The position must be untouched to the last bit, while the rotation below is allowed a small
    // rounding error.
    EXPECT_EQ(after.position.x, Good.x);
    EXPECT_EQ(after.position.y, Good.y);
    EXPECT_EQ(after.position.z, Good.z);
    EXPECT_NEAR(after.rotation.y, turned.y, 1e-6f);
    EXPECT_NEAR(after.rotation.w, turned.w, 1e-6f);

    StepAndExpectFiniteBystander();
    // Only finiteness is checked now, since the step has let the body fall from where it was.
    EXPECT_TRUE(IsFinite(ReadTransform(world, body).position));

    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
}

INSTANTIATE_TEST_SUITE_P(BadTransforms, RefusedSetter, ::testing::ValuesIn(SetterCases()),
    [](const auto& info) { return ReadableName(info); });

TEST_F(BadTransform, RayCastsRefuseNonFiniteOrFarStartsAndNonFiniteDirections)
{
    struct Case
    {
        const char* name;
        JVec3 start;
        JVecF3 direction;
    };
    const Case cases[] = {
        {"NaN start", {NaN, 0.5, 0.0}, {20.0f, 0.0f, 0.0f}},
        {"infinite start", {-Inf, 0.5, 0.0}, {20.0f, 0.0f, 0.0f}},
        {"start beyond 1e15", {-2e15, 0.5, 0.0}, {20.0f, 0.0f, 0.0f}},
        {"NaN direction", {-20.0, 0.5, 0.0}, {NaNf, 0.0f, 0.0f}},
        {"infinite direction", {-20.0, 0.5, 0.0}, {Inff, 0.0f, 0.0f}},
    };
    PhysicsRayWithUserData hits[4];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The check below wants exactly one message, so those of the previous case must be gone.
        log.Clear();
        // Zero is also the answer of a ray that hits nothing, so the log check is what tells a
        // refusal from a miss.
        EXPECT_EQ(PhysicalWorldCastRayGetAll(world, c.start, c.direction, hits, 4), 0);
        EXPECT_TRUE(OneErrorStartingWith(log, "PhysicalWorldCastRayGetAll refused "));
    }

    log.Clear();
    // The same call with good input runs along x through the bystander, which covers -8.5 to -7.5,
    // and finds it. This shows that the refused casts had something to hit.
    EXPECT_EQ(PhysicalWorldCastRayGetAll(world, JVec3{-20.0, 0.5, 0.0}, JVecF3{40.0f, 0.0f, 0.0f}, hits, 4), 1);
    EXPECT_TRUE(log.Messages().empty());
}

// Far from the origin the module still simulates: a box dropped on a floor 1e12 m out falls
// and comes to rest as its twin near the origin does, and bodies at the 1e15 m limit are
// taken.
TEST_F(BadTransform, BodiesFarOutSimulateAndTheLimitItselfIsAccepted)
{
    // At 1e12 neighbouring floats are 65536 apart, so world positions there need doubles, whose
    // spacing is about 0.00012.
    const double far = 1e12;
    ShapeWrapper* floorShape = CreateBoxShapeWithDimensions(JVecF3{5.0f, 0.5f, 5.0f}, 1000.0f);
    // The order matters: the indices below pick the falling box, its twin and the box at the
    // limit. Both floors have their tops at y = 0, and both boxes start 2.5 above them.
    std::vector<PhysicsBody*> bodies = {
        PhysicalWorldCreateStaticBody(world, floorShape, JVec3{far, -0.5, far}, Identity, true),
        PhysicalWorldCreateStaticBody(world, floorShape, JVec3{0.0, -0.5, 20.0}, Identity, true),
        PhysicalWorldCreateMovingBody(world, box, JVec3{far, 3.0, far}, Identity, true),
        PhysicalWorldCreateMovingBody(world, box, JVec3{0.0, 3.0, 20.0}, Identity, true),
        PhysicalWorldCreateMovingBody(world, box, JVec3{-1e15, 0.5, 1e15}, Identity, true),
    };
    PhysicsBody* falling = bodies[2];
    PhysicsBody* twin = bodies[3];
    PhysicsBody* atLimit = bodies[4];
    ASSERT_NE(atLimit, nullptr);
    EXPECT_TRUE(log.Messages().empty());

    ProcessPhysicalWorld(world, 0.5f);
    const JVec3 fallen = ReadTransform(world, falling).position;
    // Half a second of free fall covers about 1.23, which puts the box near y = 1.77, below 2 but
    // still clear of the floor.
    EXPECT_LT(fallen.y, 2.0);
    EXPECT_NEAR(fallen.y, ReadTransform(world, twin).position.y, 1e-9);
    // Nothing pushes sideways during the fall, so x and z must not drift by even one double step.
    EXPECT_EQ(fallen.x, far);
    EXPECT_EQ(fallen.z, far);

    // The drop of 2.5 takes about 0.7 seconds, so two more seconds leave time to land and settle.
    ProcessPhysicalWorld(world, 2.0f);
    const JVec3 resting = ReadTransform(world, falling).position;
    EXPECT_NEAR(resting.y, 0.5, 0.01);
    // The tolerance is wider than during the fall, because contact with the floor has since acted
    // on both boxes.
    EXPECT_NEAR(resting.y, ReadTransform(world, twin).position.y, 1e-3);
    // 1e-3 is about eight double steps at this distance.
    EXPECT_NEAR(resting.x, far, 1e-3);
    EXPECT_NEAR(resting.z, far, 1e-3);
    // This box has no floor and falls, so only x, which nothing changes, is compared exactly.
    EXPECT_EQ(ReadTransform(world, atLimit).position.x, -1e15);
    EXPECT_TRUE(IsFinite(ReadTransform(world, atLimit).position));
    StepAndExpectFiniteBystander();

    for (PhysicsBody* body : bodies)
    {
        DestroyPhysicalWorldBody(world, body);
        ReleasePhysicsBodyReference(body);
    }
    // Goes after the bodies that use it. The box shape belongs to the fixture and is released in
    // TearDown.
    ReleaseShape(floorShape);
}
