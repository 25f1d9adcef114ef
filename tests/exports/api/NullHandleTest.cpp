// Null handles and null host arrays: an export that cannot do without one refuses the call
// with an Error message naming the export (or the message it always had) and gives its
// neutral result; an export for which null means "nothing to do" stays silent. Each case
// runs in its own process, since the failure these cases guard against is a crash.
#include "BadInputSupport.h"
#include "quilex_native.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace BadInput;
using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace {
// The valid handles that a case combines with its null one.
struct Handles
{
    // Borrowed from the fixture, which makes them in SetUp and releases them in TearDown. A case
    // may pass them on, but must not release them itself or leave the body outside its world,
    // since the test body steps the world and checks the body after the call.
    PhysicalWorld* world;
    PhysicsBody* body;
    ShapeWrapper* shape;
};

// One row of the table below. The call is a plain function pointer, so only lambdas without
// captures fit: whatever a row needs has to come in through Handles, be a constant, or be a local
// of the lambda.
struct NullCase
{
    // Identifies the row in failure output and in the generated test name. Rows that cover the
    // same export add a suffix such as "without body" or "without world", which keeps them apart.
    const char* name;
    // Makes the call and tells whether the result was the neutral one.
    bool (*call)(const Handles& handles);
    // The Error message, or null when the call stays silent.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NullCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const NullCase& c, std::ostream* stream) { *stream << c.name; }

// Compares exactly, with no tolerance, because a neutral result is a written zero and not a
// computed one. Negative zero passes, NaN does not.
bool IsZero(JVecF3 vector) { return vector.x == 0.0f && vector.y == 0.0f && vector.z == 0.0f; }

// A handle that holds no shape is the neutral result of a refused shape creation; the mass
// query that shows it logs a message of its own after the refusal.
bool HoldsNoShape(ShapeWrapper* shape)
{
    // The null test has to come first. The mass query answers 0 for a null handle as well (see the
    // ShapeGetMass row), so without this test a creation that returned null would pass for one
    // that returned an empty handle.
    const bool empty = shape != nullptr && ShapeGetMass(shape) == 0.0f;
    // Released only after the mass has been read, which is why the answer is kept in a local. The
    // call needs no condition: a null handle is ignored silently, as the ReleaseShape row checks.
    ReleaseShape(shape);
    return empty;
}

// Four units along x from the fixture's body at (0, 0.5, 0). It is an ordinary finite position, so
// that in the rows using it the null handle is what gets refused.
constexpr JVec3 Spot{4.0, 0.5, 0.0};
// Stands in for whatever vector a call wants: impulse, velocity, gravity, ray, axes or camera
// location. Its x of 1 also serves as a marker in the velocity reading row, where an untouched
// output must still hold 1.
constexpr JVecF3 Push{1.0f, 0.0f, 0.0f};

// Exports that return something have their result compared inside the lambda. Those that return
// nothing make the lambda return true, so such a row rests on the log and on the process surviving
// the call. A null message demands an empty log. When adding a row, give the expected text in
// full, as it is compared whole, and keep the other arguments valid so that just one refusal is
// provoked.
const NullCase nullCases[] = {
    // Shapes and shape queries
    {"CreateConvexShape without points",
        [](const Handles&) { return HoldsNoShape(CreateConvexShape(nullptr, 4, 1.0f, 1.0f, 0.05f)); },
        "CreateConvexShape refused a null point array"},
    {"CreateMicrobeShapeConvex without points",
        [](const Handles&) { return HoldsNoShape(CreateMicrobeShapeConvex(nullptr, 3, 1.0f, 1.0f, 0.2f)); },
        "CreateMicrobeShapeConvex refused a null point array"},
    {"CreateMicrobeShapeSpheres without points",
        [](const Handles&) { return HoldsNoShape(CreateMicrobeShapeSpheres(nullptr, 3, 1.0f, 1.0f)); },
        "CreateMicrobeShapeSpheres refused a null point array"},
    {"CreateStaticCompoundShape without records",
        [](const Handles&) { return HoldsNoShape(CreateStaticCompoundShape(nullptr, 2)); },
        "CreateStaticCompoundShape refused a null sub-shape array"},
    {"ReleaseShape",
        [](const Handles&) {
            // Nothing comes back to compare, so this row passes by reaching the return and leaving
            // the log empty.
            ReleaseShape(nullptr);
            return true;
        },
        nullptr},
    {"ShapeGetMass", [](const Handles&) { return ShapeGetMass(nullptr) == 0.0f; }, "ShapeGetMass refused a null shape"},
    {"ShapeGetSubShapeIndex", [](const Handles&) { return ShapeGetSubShapeIndex(nullptr, 5) == 0u; },
        "ShapeGetSubShapeIndex refused a null shape"},
    {"ShapeGetSubShapeIndexWithRemainder without shape",
        [](const Handles&) {
            // The 7 is a marker for an output that must stay untouched. If the refusal wrote a 0
            // there, the index would still be right but the second half of the condition would
            // fail.
            uint32_t remainder = 7;
            return ShapeGetSubShapeIndexWithRemainder(nullptr, 5, &remainder) == 0u && remainder == 7;
        },
        "ShapeGetSubShapeIndexWithRemainder refused a null shape"},
    {"ShapeGetSubShapeIndexWithRemainder without remainder",
        [](const Handles& h) { return ShapeGetSubShapeIndexWithRemainder(h.shape, 5, nullptr) == 0u; },
        "ShapeGetSubShapeIndexWithRemainder refused a null remainder"},
    {"ShapeCalculateResultingAngularVelocity",
        [](const Handles&) { return IsZero(ShapeCalculateResultingAngularVelocity(nullptr, Push, 1.0f)); },
        "ShapeCalculateResultingAngularVelocity refused a null shape"},

    // Worlds, stepping, ray casts, debug drawing
    {"DestroyPhysicalWorld",
        [](const Handles&) {
            DestroyPhysicalWorld(nullptr);
            return true;
        },
        nullptr},
    {"ProcessPhysicalWorld", [](const Handles&) { return !ProcessPhysicalWorld(nullptr, 1.0f); },
        "ProcessPhysicalWorld refused a null world"},
    {"ProcessPhysicalWorldInBackground",
        [](const Handles&) {
            // The error has to be logged by the time this call returns, even though the export
            // steps in the background, because the test reads the log straight afterwards.
            ProcessPhysicalWorldInBackground(nullptr, 1.0f);
            return true;
        },
        "ProcessPhysicalWorldInBackground refused a null world"},
    {"WaitForPhysicsToCompleteInPhysicalWorld",
        [](const Handles&) { return !WaitForPhysicsToCompleteInPhysicalWorld(nullptr); },
        "WaitForPhysicsToCompleteInPhysicalWorld refused a null world"},
    {"PhysicalWorldGetPhysicsLatestTime",
        [](const Handles&) { return PhysicalWorldGetPhysicsLatestTime(nullptr) == 0.0f; },
        "PhysicalWorldGetPhysicsLatestTime refused a null world"},
    {"PhysicalWorldGetPhysicsAverageTime",
        [](const Handles&) { return PhysicalWorldGetPhysicsAverageTime(nullptr) == 0.0f; },
        "PhysicalWorldGetPhysicsAverageTime refused a null world"},
    {"PhysicalWorldSetGravity",
        [](const Handles&) {
            PhysicalWorldSetGravity(nullptr, Push);
            return true;
        },
        "PhysicalWorldSetGravity refused a null world"},
    {"PhysicalWorldRemoveGravity",
        [](const Handles&) {
            PhysicalWorldRemoveGravity(nullptr);
            return true;
        },
        "PhysicalWorldRemoveGravity refused a null world"},
    {"PhysicalWorldCastRayGetAll without world",
        [](const Handles&) {
            // Left uninitialised on purpose of the check: the refused call must report 0 hits, and
            // no element is read here.
            PhysicsRayWithUserData hits[2];
            return PhysicalWorldCastRayGetAll(nullptr, JVec3{0, 0, 0}, Push, hits, 2) == 0;
        },
        "PhysicalWorldCastRayGetAll refused a null world"},
    {"PhysicalWorldCastRayGetAll without results",
        [](const Handles& h) {
            // The world is real and the count is 2, so the missing array is the sole thing wrong.
            // The expected text does not name the export, unlike the "refused a null" messages
            // around it.
            return PhysicalWorldCastRayGetAll(h.world, JVec3{0, 0, 0}, Push, nullptr, 2) == 0;
        },
        "Physics ray collection given no storage space for results"},
    {"PhysicalWorldDumpPhysicsState without world",
        [](const Handles&) { return !PhysicalWorldDumpPhysicsState(nullptr, "/tmp/quilex-null-world.bin"); },
        "PhysicalWorldDumpPhysicsState refused a null world"},
    {"PhysicalWorldDumpPhysicsState without path",
        [](const Handles& h) { return !PhysicalWorldDumpPhysicsState(h.world, nullptr); },
        "PhysicalWorldDumpPhysicsState refused a null path"},
    {"PhysicalWorldSetDebugDrawLevel",
        [](const Handles&) {
            // Silent for a null world, whereas the camera location export in the next row logs an
            // error for the same input. The two rows keep that difference fixed.
            PhysicalWorldSetDebugDrawLevel(nullptr, 2);
            return true;
        },
        nullptr},
    {"PhysicalWorldSetDebugDrawCameraLocation",
        [](const Handles&) {
            PhysicalWorldSetDebugDrawCameraLocation(nullptr, Push);
            return true;
        },
        "PhysicalWorldSetDebugDrawCameraLocation refused a null world"},

    // Body life
    {"PhysicalWorldCreateMovingBody without world",
        [](const Handles& h) {
            // A null result also means that the row has received no body reference, so there is
            // nothing to release. The same holds for the other refused creations in this group.
            return PhysicalWorldCreateMovingBody(nullptr, h.shape, Spot, Identity, true) == nullptr;
        },
        "PhysicalWorldCreateMovingBody refused a null world"},
    {"PhysicalWorldCreateMovingBody without shape",
        [](const Handles& h) {
            return PhysicalWorldCreateMovingBody(h.world, nullptr, Spot, Identity, true) == nullptr;
        },
        "PhysicalWorldCreateMovingBody refused a null shape"},
    {"PhysicalWorldCreateMovingBodyWithAxisLock without shape",
        [](const Handles& h) {
            return PhysicalWorldCreateMovingBodyWithAxisLock(h.world, nullptr, Spot, Identity, Push, false, true) ==
                nullptr;
        },
        "PhysicalWorldCreateMovingBodyWithAxisLock refused a null shape"},
    {"PhysicalWorldCreateStaticBody without world",
        [](const Handles& h) {
            return PhysicalWorldCreateStaticBody(nullptr, h.shape, Spot, Identity, true) == nullptr;
        },
        "PhysicalWorldCreateStaticBody refused a null world"},
    {"PhysicalWorldCreateSensor without shape",
        [](const Handles& h) {
            return PhysicalWorldCreateSensor(h.world, nullptr, Spot, Identity, 0, false) == nullptr;
        },
        "PhysicalWorldCreateSensor refused a null shape"},
    {"PhysicalWorldAddBody without body",
        [](const Handles& h) {
            // Adding no body is nothing to do, so the log stays empty. The next row turns the
            // nulls around: a real body without a world to put it in is an error. Detaching
            // follows the same split.
            PhysicalWorldAddBody(h.world, nullptr, true);
            return true;
        },
        nullptr},
    {"PhysicalWorldAddBody without world",
        [](const Handles& h) {
            PhysicalWorldAddBody(nullptr, h.body, true);
            return true;
        },
        "PhysicalWorldAddBody refused a null world"},
    {"PhysicalWorldDetachBody without body",
        [](const Handles& h) {
            PhysicalWorldDetachBody(h.world, nullptr);
            return true;
        },
        nullptr},
    {"PhysicalWorldDetachBody without world",
        [](const Handles& h) {
            // The body is real and sits in the fixture's world. The refusal must leave it there,
            // which the check for a detached body at the end of the test confirms.
            PhysicalWorldDetachBody(nullptr, h.body);
            return true;
        },
        "PhysicalWorldDetachBody refused a null world"},
    {"DestroyPhysicalWorldBody without body",
        [](const Handles& h) {
            DestroyPhysicalWorldBody(h.world, nullptr);
            return true;
        },
        nullptr},
    {"DestroyPhysicalWorldBody without world",
        [](const Handles& h) {
            // Unlike adding and detaching, destroying stays silent even when it is the world that
            // is null. The real body must still be in its world afterwards, both for the final
            // check of the test and for TearDown, which destroys it properly.
            DestroyPhysicalWorldBody(nullptr, h.body);
            return true;
        },
        nullptr},
    {"ReleasePhysicsBodyReference",
        [](const Handles&) {
            ReleasePhysicsBodyReference(nullptr);
            return true;
        },
        nullptr},
    {"PhysicsBodyIsDetached", [](const Handles&) { return !PhysicsBodyIsDetached(nullptr); },
        "PhysicsBodyIsDetached refused a null body"},
    {"PhysicsBodySetUserData",
        [](const Handles&) {
            // The length 3 counts the characters of "abc" without the terminating zero.
            PhysicsBodySetUserData(nullptr, "abc", 3);
            return true;
        },
        "PhysicsBodySetUserData refused a null body"},

    // Body motion
    {"SetPhysicsBodyLinearDamping",
        [](const Handles& h) {
            // Most rows in this group null either the world or the body and pass the other as a
            // real handle. The expected message says which one, so a check that blames the wrong
            // argument fails the row.
            SetPhysicsBodyLinearDamping(h.world, nullptr, 1.0f);
            return true;
        },
        "SetPhysicsBodyLinearDamping refused a null body"},
    {"SetPhysicsBodyLinearAndAngularDamping",
        [](const Handles& h) {
            SetPhysicsBodyLinearAndAngularDamping(nullptr, h.body, 1.0f, 1.0f);
            return true;
        },
        "SetPhysicsBodyLinearAndAngularDamping refused a null world"},
    {"ReadPhysicsBodyTransform without body",
        [](const Handles& h) {
            // The outputs start with values that a refusal must leave alone. One that cleared them
            // instead would turn the x of 1 and the w of 1 into 0 and fail the row.
            JVec3 position{1, 2, 3};
            JQuat rotation = Identity;
            ReadPhysicsBodyTransform(h.world, nullptr, &position, &rotation);
            return position.x == 1 && rotation.w == 1;
        },
        "ReadPhysicsBodyTransform refused a null body"},
    {"ReadPhysicsBodyTransform without rotation record",
        [](const Handles& h) {
            // World and body are real here, so a read could succeed halfway. The body stands at x
            // = 0: if the position were written before the rotation record was checked, x would
            // change from 1 to 0. The row therefore demands that every record is checked before
            // the first one is written.
            JVec3 position{1, 2, 3};
            ReadPhysicsBodyTransform(h.world, h.body, &position, nullptr);
            return position.x == 1;
        },
        "ReadPhysicsBodyTransform refused a null rotation record"},
    {"ReadPhysicsBodyVelocity without velocity record",
        [](const Handles& h) {
            // The same rule as for the transform: the angular record is valid, but must keep its 1
            // because its companion is null. The fixture gives the body no spin, so writing the
            // real velocity would replace the marker.
            JVecF3 angular = Push;
            ReadPhysicsBodyVelocity(h.world, h.body, nullptr, &angular);
            return angular.x == 1;
        },
        "ReadPhysicsBodyVelocity refused a null velocity record"},
    {"GiveImpulse",
        [](const Handles& h) {
            GiveImpulse(nullptr, h.body, Push);
            return true;
        },
        "GiveImpulse refused a null world"},
    {"GiveAngularImpulse",
        [](const Handles& h) {
            GiveAngularImpulse(h.world, nullptr, Push);
            return true;
        },
        "GiveAngularImpulse refused a null body"},
    {"SetBodyVelocity",
        [](const Handles& h) {
            SetBodyVelocity(h.world, nullptr, Push);
            return true;
        },
        "SetBodyVelocity refused a null body"},
    {"SetBodyAngularVelocity",
        [](const Handles& h) {
            SetBodyAngularVelocity(nullptr, h.body, Push);
            return true;
        },
        "SetBodyAngularVelocity refused a null world"},
    {"SetBodyVelocityAndAngularVelocity",
        [](const Handles& h) {
            SetBodyVelocityAndAngularVelocity(h.world, nullptr, Push, Push);
            return true;
        },
        "SetBodyVelocityAndAngularVelocity refused a null body"},
    {"SetBodyPosition",
        [](const Handles& h) {
            SetBodyPosition(h.world, nullptr, Spot, true);
            return true;
        },
        "SetBodyPosition refused a null body"},
    {"SetBodyPositionAndRotation",
        [](const Handles& h) {
            SetBodyPositionAndRotation(nullptr, h.body, Spot, Identity, true);
            return true;
        },
        "SetBodyPositionAndRotation refused a null world"},
    {"SetBodyAllowSleep",
        [](const Handles& h) {
            SetBodyAllowSleep(h.world, nullptr, false);
            return true;
        },
        "SetBodyAllowSleep refused a null body"},
    {"FixBodyYCoordinateToZero", [](const Handles& h) { return !FixBodyYCoordinateToZero(nullptr, h.body); },
        "FixBodyYCoordinateToZero refused a null world"},
    {"ChangeBodyShape without shape",
        [](const Handles& h) {
            // The real body must come out of this still usable with its box, since the test steps
            // the world with it right after the call.
            ChangeBodyShape(h.world, h.body, nullptr, true);
            return true;
        },
        "ChangeBodyShape refused a null shape"},
    {"ChangeBodyShape without body",
        [](const Handles& h) {
            ChangeBodyShape(h.world, nullptr, h.shape, true);
            return true;
        },
        "ChangeBodyShape refused a null body"},

    // Body control and axis locks
    {"SetBodyControl without world",
        [](const Handles& h) {
            // Another message that does not name its export, so the text cannot be derived from
            // the row's name as in the neighbouring rows.
            SetBodyControl(nullptr, h.body, Push, Identity, 1.0f);
            return true;
        },
        "Invalid call to physics body applying control"},
    {"DisableBodyControl without body",
        [](const Handles& h) {
            // Switching control off for no body counts as nothing to do, while asking for control
            // with a null handle in the row above is an error.
            DisableBodyControl(h.world, nullptr);
            return true;
        },
        nullptr},
    {"PhysicsBodyAddAxisLock",
        [](const Handles& h) {
            PhysicsBodyAddAxisLock(h.world, nullptr, Push, true);
            return true;
        },
        "PhysicsBodyAddAxisLock refused a null body"},

    // Body collisions
    {"PhysicsBodySetCollisionEnabledState",
        [](const Handles& h) {
            PhysicsBodySetCollisionEnabledState(h.world, nullptr, false);
            return true;
        },
        "PhysicsBodySetCollisionEnabledState refused a null body"},
    {"PhysicsBodyAddCollisionIgnore without other body",
        [](const Handles& h) {
            // The owner of the ignore list is valid and its partner is null. The message says
            // "other body" to tell this from a null owner, which is reported as "a null body"
            // elsewhere in the table.
            PhysicsBodyAddCollisionIgnore(h.world, h.body, nullptr);
            return true;
        },
        "PhysicsBodyAddCollisionIgnore refused a null other body"},
    {"PhysicsBodyRemoveCollisionIgnore without other body",
        [](const Handles& h) {
            PhysicsBodyRemoveCollisionIgnore(h.world, h.body, nullptr);
            return true;
        },
        "PhysicsBodyRemoveCollisionIgnore refused a null other body"},
    {"PhysicsBodyClearCollisionIgnores",
        [](const Handles& h) {
            PhysicsBodyClearCollisionIgnores(nullptr, h.body);
            return true;
        },
        "PhysicsBodyClearCollisionIgnores refused a null world"},
    {"PhysicsBodySetCollisionIgnores without ignored body",
        [](const Handles& h) {
            // A count of 1 promises one entry, so the null has to be refused. With a count of 0 in
            // the next row the same null is never needed, and the call must stay silent.
            PhysicsBodySetCollisionIgnores(h.world, h.body, nullptr, 1);
            return true;
        },
        "PhysicsBodySetCollisionIgnores refused a null ignored body"},
    {"PhysicsBodySetCollisionIgnores of none",
        [](const Handles& h) {
            PhysicsBodySetCollisionIgnores(h.world, h.body, nullptr, 0);
            return true;
        },
        nullptr},
    {"PhysicsBodyClearAndSetSingleIgnore without other body",
        [](const Handles& h) {
            PhysicsBodyClearAndSetSingleIgnore(h.world, h.body, nullptr);
            return true;
        },
        "PhysicsBodyClearAndSetSingleIgnore refused a null other body"},
    {"PhysicsBodyAddCollisionFilter",
        [](const Handles& h) {
            // Two arguments are null, the body and the filter, and the expected message is about
            // the body. A second error about the filter would fail the row too, because the test
            // accepts just one kind of follow-up message.
            PhysicsBodyAddCollisionFilter(h.world, nullptr, nullptr);
            return true;
        },
        "PhysicsBodyAddCollisionFilter refused a null body"},
    {"PhysicsBodyDisableCollisionFilter",
        [](const Handles& h) {
            PhysicsBodyDisableCollisionFilter(nullptr, h.body);
            return true;
        },
        "PhysicsBodyDisableCollisionFilter refused a null world"},
    {"PhysicsBodyEnableCollisionRecording",
        [](const Handles& h) {
            // The array has room for the 2 records announced, which leaves the null body as the
            // one reason to refuse. The neutral result is a null pointer.
            PhysicsCollision records[2];
            return PhysicsBodyEnableCollisionRecording(h.world, nullptr, records, 2) == nullptr;
        },
        "PhysicsBodyEnableCollisionRecording refused a null body"},
    {"PhysicsBodyDisableCollisionRecording",
        [](const Handles& h) {
            PhysicsBodyDisableCollisionRecording(h.world, nullptr);
            return true;
        },
        "PhysicsBodyDisableCollisionRecording refused a null body"},
    {"PhysicsBodyForceClearRecordingTargets",
        [](const Handles&) {
            PhysicsBodyForceClearRecordingTargets(nullptr);
            return true;
        },
        "PhysicsBodyForceClearRecordingTargets refused a null body"},
};

// GoogleTest builds a new fixture for each row, so every case starts with its own world, box and
// body, and nothing a call does to them reaches the next row.
class NullHandle : public ::testing::TestWithParam<NullCase>
{
protected:
    // World and box come first because the body is created from both.
    void SetUp() override
    {
        world = CreatePhysicalWorld();
        box = CreateBoxShape(0.5f, 1000.0f);
        body = PhysicalWorldCreateMovingBody(world, box, JVec3{0.0, 0.5, 0.0}, Identity, true);
        // Drops whatever the setup logged. Otherwise such a message would fail the silent rows,
        // and in the others it would take the place of the refusal, which is expected as the first
        // entry.
        log.Clear();
    }

    // Runs in the reverse of the setup's dependencies: the body leaves the world while both still
    // exist, and the world goes last.
    void TearDown() override
    {
        DestroyPhysicalWorldBody(world, body);
        // Destroying the body in the world does not give up the reference that its creation handed
        // to the caller, so that is released separately. The handle must not be used after this.
        ReleasePhysicsBodyReference(body);
        ReleaseShape(box);
        DestroyPhysicalWorld(world);
    }

    // A member and not a local of the test, so that it exists before SetUp makes the first call
    // and is still there while TearDown runs.
    LogCapture log;
    PhysicalWorld* world = nullptr;
    ShapeWrapper* box = nullptr;
    PhysicsBody* body = nullptr;
};
} // namespace

// Runs one row in three stages: the call and its result, the log it left, and then a step of the
// world to show that the valid handles passed along were not damaged.
TEST_P(NullHandle, IsRefusedWithTheNeutralResultOrIgnored)
{
    const NullCase& c = GetParam();
    // The handles are filled in by position, in the order of the struct: world, body, shape. This
    // is an EXPECT so that a wrong result does not hide what the log checks have to say.
    EXPECT_TRUE(c.call(Handles{world, body, box}));

    // Taken before the world is stepped below, so that only messages from the row's own call are
    // judged.
    const auto messages = log.Messages();
    if (c.message == nullptr)
    {
        // A message of any level fails a silent row, not just an error.
        EXPECT_TRUE(messages.empty());
    }
    else
    {
        // Has to be an ASSERT: the next lines read the first message, which would be out of range
        // on an empty log. TearDown still runs when the test stops here.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].level, ErrorLevel);
        // The first entry is the refusal, checked above. The creation rows that go through
        // HoldsNoShape then get a second one: for CreateConvexShape without points, entry 0 is its
        // refusal and entry 1 comes from the mass query on the empty handle. Rows that log once
        // skip the loop, and any other extra text fails.
        for (size_t i = 1; i < messages.size(); ++i)
            EXPECT_EQ(messages[i].text, "ShapeGetMass refused a shape handle that holds no shape");
    }

    // The valid handles still work.
    EXPECT_TRUE(ProcessPhysicalWorld(world, StepLength * 1.5f));
    // Matters most for the rows that hand this body to a detach or destroy call with a null world,
    // where a refusal that came too late would have taken it out of its world.
    EXPECT_FALSE(PhysicsBodyIsDetached(body));
}

// Row names contain spaces, which GoogleTest does not allow in the names of parameterised tests,
// so a generator turns each into a usable one.
INSTANTIATE_TEST_SUITE_P(
    NullHandles, NullHandle, ::testing::ValuesIn(nullCases), [](const auto& info) { return ReadableName(info); });
