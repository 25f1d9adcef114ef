// Six-degrees-of-freedom constraints to the fixed world: which kinds hold a body, how
// exactly the fixed axes hold under gravity and impacts, and how several combine.
#include "engine/Constraints/SixDOFConstraint.h"

#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using namespace JPH;
using Axis = SixDOFConstraintSettings::EAxis;

// Axes that are not listed keep the default settings, which leave them free; an empty list fixes
// nothing.
SixDOFConstraintSettings Fixing(std::initializer_list<Axis> inAxes)
{
    SixDOFConstraintSettings settings;
    for (Axis axis : inAxes)
        settings.MakeFixedAxis(axis);
    return settings;
}

// Reaches a body of the world; the lock ends at once, as the tests run on one thread.
Body& BodyOf(PhysicsTest::World& ioWorld, BodyID inID)
{
    BodyLockWrite lock(ioWorld.mSystem.GetBodyLockInterface(), inID);
    return lock.GetBody();
}

// A spinning box thrown sideways onto a floor, with a second box dropped onto its edge.
BodyID ThrownBox(PhysicsTest::World& ioWorld)
{
    ioWorld.AddFloor();
    const BodyID box = ioWorld.AddBox(RVec3(0, 1, 0));
    Body& body = BodyOf(ioWorld, box);
    // The start velocities have a part along and about each axis, so an axis that should be held
    // is really pushed and a free one visibly moves.
    body.SetLinearVelocityClamped(Vec3(2, -1, 1.5f));
    body.SetAngularVelocityClamped(Vec3(1, 2, 3));
    // Dropped off centre, so that its impact also tries to turn the first box.
    ioWorld.AddBox(RVec3(0.6, 2.5, 0.3), 0.3f);
    return box;
}

// The returned reference lets a test remove the constraint later. A caller may ignore it, as the
// physics system holds its own.
Ref<Constraint> AddConstraint(PhysicsTest::World& ioWorld, BodyID inBody, const SixDOFConstraintSettings& inSettings)
{
    Ref<Constraint> constraint = new SixDOFConstraint(Body::sFixedToWorld, BodyOf(ioWorld, inBody), inSettings);
    ioWorld.mSystem.AddConstraint(constraint);
    return constraint;
}

// Checks which constraints report axes as held in world directions. One limited axis, a turned
// frame or a frame local to the body is enough for the whole constraint to report none, even
// though TranslationX is fixed in each of those cases.
TEST(constraints_SixDOF, OnlyWorldAlignedFixedOrFreeAxesAgainstAStaticBodyAreHeld)
{
    PhysicsTest::World world;
    const BodyID box = world.AddBox(RVec3(0, 1, 0));
    SixDOFConstraintSettings limited = Fixing({Axis::TranslationX});
    // A range from -1 to 1 is neither fixed nor free.
    limited.mLimitMin[Axis::TranslationY] = -1.0f;
    limited.mLimitMax[Axis::TranslationY] = 1.0f;
    SixDOFConstraintSettings rotated = Fixing({Axis::TranslationX});
    // Turns the second body's frame away from the first one's, so the constraint axes no longer
    // match on both sides.
    rotated.mAxisX2 = Vec3(0, 0, 1);
    SixDOFConstraintSettings local = Fixing({Axis::TranslationX});
    local.mSpace = EConstraintSpace::LocalToBodyCOM;

    struct Case
    {
        SixDOFConstraintSettings settings;
        EAllowedDOFs held;
    };
    // The flags are compared as plain integers, which GoogleTest can print when they differ.
    for (const Case& c : {Case{Fixing({}), EAllowedDOFs::None},
             Case{Fixing({Axis::TranslationY, Axis::RotationX, Axis::RotationZ}),
                 EAllowedDOFs::TranslationY | EAllowedDOFs::RotationX | EAllowedDOFs::RotationZ},
             Case{limited, EAllowedDOFs::None}, Case{rotated, EAllowedDOFs::None}, Case{local, EAllowedDOFs::None}})
        EXPECT_EQ(uint(SixDOFConstraint(Body::sFixedToWorld, BodyOf(world, box), c.settings).GetHeldWorldDOFs()),
            uint(c.held));

    // A moving first body holds nothing.
    const BodyID other = world.AddBox(RVec3(3, 1, 0));
    EXPECT_EQ(uint(SixDOFConstraint(BodyOf(world, other), BodyOf(world, box), Fixing({Axis::TranslationX}))
                       .GetHeldWorldDOFs()),
        0u);
}

// Compares for exact equality on purpose: a held axis must not drift by even a rounding error,
// whatever gravity and the two boxes do.
TEST(constraints_SixDOF, FixedAxesHoldExactlyThroughGravityAndImpacts)
{
    struct Case
    {
        std::initializer_list<Axis> fixed;
        bool translations[3];
        int freeRotation; // the only rotation axis left free; -1 when all three are held or free
        bool rotationHeld;
    };
    // The second row fixes height and two rotations: translation 1 is held and only rotation 1
    // stays free. In the first row no rotation is fixed, so none is checked.
    const Case cases[] = {
        {{Axis::TranslationY}, {false, true, false}, -1, false},
        {{Axis::TranslationY, Axis::RotationX, Axis::RotationZ}, {false, true, false}, 1, false},
        {{Axis::TranslationX, Axis::RotationY, Axis::RotationZ}, {true, false, false}, 0, false},
        {{Axis::TranslationX, Axis::TranslationZ, Axis::RotationX, Axis::RotationY, Axis::RotationZ},
            {true, false, true}, -1, true},
    };
    for (const Case& c : cases)
    {
        PhysicsTest::World world;
        const BodyID box = ThrownBox(world);
        // Taken after the box is set up but before any step, so it is the exact value that a held
        // axis must keep.
        const RVec3 start = BodyOf(world, box).GetCenterOfMassPosition();
        AddConstraint(world, box, Fixing(c.fixed));
        world.Step(90);

        const Body& body = BodyOf(world, box);
        const RVec3 end = body.GetCenterOfMassPosition();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (c.translations[axis])
            {
                EXPECT_EQ(end[axis], start[axis]) << "axis " << axis;
            }
            else
            {
                EXPECT_NE(end[axis], start[axis]) << "axis " << axis << " moves freely";
            }
        }
        const Quat rotation = body.GetRotation();
        if (c.rotationHeld)
        {
            EXPECT_EQ(rotation, Quat::sIdentity());
        }
        // The loop is skipped when no single rotation axis is left free.
        for (int axis = 0; axis < 3 && c.freeRotation >= 0; ++axis)
        {
            if (axis != c.freeRotation)
            {
                // A turn about one axis leaves the other two parts of the quaternion's vector at
                // zero. With axis 1 free, parts 0 and 2 must stay exactly 0.
                EXPECT_EQ(rotation.GetXYZ()[axis], 0.0f) << "turns only about axis " << c.freeRotation;
            }
        }
    }
}

TEST(constraints_SixDOF, ConstraintsCombineAndRemovalRestoresTheAxes)
{
    PhysicsTest::World world;
    const BodyID box = world.AddBox(RVec3(0, 5, 0));
    BodyOf(world, box).SetLinearVelocityClamped(Vec3(1, 0, 0));
    // Both constraints fix the height, so removing one must not free it, while X is held by this
    // one alone.
    const Ref<Constraint> heightAndX = AddConstraint(world, box, Fixing({Axis::TranslationY, Axis::TranslationX}));
    const Ref<Constraint> height = AddConstraint(world, box, Fixing({Axis::TranslationY}));
    EXPECT_EQ(BodyOf(world, box).GetLinearVelocity(), Vec3::sZero()) << "fixing an axis stops it at once";

    const auto position = [&] { return BodyOf(world, box).GetCenterOfMassPosition(); };
    world.Step(10);
    EXPECT_EQ(position(), RVec3(0, 5, 0));

    world.mSystem.RemoveConstraint(heightAndX);
    // The sideways speed has to be given again, because adding the constraint set it to zero and
    // removal does not bring it back.
    BodyOf(world, box).SetLinearVelocityClamped(Vec3(1, 0, 0));
    world.Step(10);
    EXPECT_GT(position().GetX(), 0.1);
    EXPECT_EQ(position().GetY(), 5.0) << "the other constraint still holds the height";

    world.mSystem.RemoveConstraint(height);
    // With the last constraint gone, gravity acts on the height again and the box falls from 5.
    world.Step(10);
    EXPECT_LT(position().GetY(), 4.9);
    // The body must end with every axis allowed, with nothing left over from the two removed
    // constraints.
    EXPECT_EQ(uint(BodyOf(world, box).GetMotionProperties()->GetAllowedDOFs()), uint(EAllowedDOFs::All));
}

} // namespace
