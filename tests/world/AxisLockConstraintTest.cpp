// Axis locks as tracked constraints: the axes each lock fixes, the references between a
// body, its holders and the physics system, and the holders' life with the body's.
#include "WorldInternalSupport.h"
#include "engine/Constraints/SixDOFConstraint.h"
#include "world/TrackedConstraint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace WorldTest;
using JPH::EAllowedDOFs;
using Quilex::Physics::TrackedConstraint;

namespace {

class AxisLockConstraint : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Body(bool addToWorld)
    {
        return world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), addToWorld);
    }

    size_t ConstraintsInWorld() { return world->GetPhysicsSystem().GetConstraints().size(); }

    // The cast is unchecked, so pass only holders made by CreateAxisLockConstraint, whose
    // constraint is a six-degree one.
    static EAllowedDOFs FixedBy(const TrackedConstraint& holder)
    {
        return static_cast<const JPH::SixDOFConstraint&>(*holder.constraint).GetHeldWorldDOFs();
    }
};

constexpr EAllowedDOFs TX = EAllowedDOFs::TranslationX, TY = EAllowedDOFs::TranslationY,
                       TZ = EAllowedDOFs::TranslationZ, RX = EAllowedDOFs::RotationX, RY = EAllowedDOFs::RotationY,
                       RZ = EAllowedDOFs::RotationZ;

} // namespace

TEST_F(AxisLockConstraint, SetComponentsFixTheirTranslationAndWithRotationTheOtherTwoRotations)
{
    // One call and the degrees of freedom it must fix. With rotation locked, (0.5, 0, -2) fixes X
    // with RY and RZ, and Z with RX and RY; together that is every rotation, and only Y
    // translation stays free. A component counts as set whatever its size or sign, NaN included,
    // and lockRotation adds nothing when no axis is set.
    struct Case
    {
        JPH::Vec3 axis;
        bool lockRotation;
        EAllowedDOFs fixed;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {JPH::Vec3(0, 1, 0), false, TY},
        {JPH::Vec3(0, 1, 0), true, TY | RX | RZ},
        {JPH::Vec3(1, 0, 0), true, TX | RY | RZ},
        {JPH::Vec3(0, 0, 1), true, TZ | RX | RY},
        {JPH::Vec3(0.5f, 0, -2), false, TX | TZ},
        {JPH::Vec3(0.5f, 0, -2), true, TX | TZ | RX | RY | RZ},
        {JPH::Vec3(0, nan, 0), false, TY},
        {JPH::Vec3(0, 0, 0), true, EAllowedDOFs::None},
    };
    // One body serves all cases, so its locks pile up: each holder variable ends with its round,
    // but the body's list keeps the holder, which gives the eight counted after the loop.
    auto body = Body(true);
    for (const Case& c : cases)
    {
        const auto holder = world->CreateAxisLockConstraint(*body, c.axis, c.lockRotation);
        ASSERT_TRUE(holder);
        EXPECT_EQ(unsigned(FixedBy(*holder)), unsigned(c.fixed))
            << c.axis.GetX() << " " << c.axis.GetY() << " " << c.axis.GetZ() << " " << c.lockRotation;
    }
    EXPECT_EQ(body->constraintsThisIsPartOf.size(), std::size(cases)) << "each call makes one more";
    EXPECT_EQ(ConstraintsInWorld(), std::size(cases)) << "a lock that fixes nothing is still added";
}

TEST_F(AxisLockConstraint, LockLivesThroughTheBodysListAndHoldsTheBodyOnce)
{
    auto body = Body(true);
    const auto before = body->GetRefCount();
    // The returned pointer is a temporary that lets go at the end of this statement. The raw
    // pointer stays valid only because the body's list still holds the holder, which is why its
    // count is 1 below.
    TrackedConstraint* holder = world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), false).get();

    ASSERT_EQ(body->constraintsThisIsPartOf.size(), 1u);
    EXPECT_EQ(body->constraintsThisIsPartOf.back().get(), holder);
    EXPECT_EQ(holder->GetRefCount(), 1) << "only the body's list entry";
    EXPECT_EQ(holder->constraint->GetRefCount(), 2u) << "the holder and the physics system";
    EXPECT_EQ(body->GetRefCount(), before + 1);
    EXPECT_EQ(holder->containedInWorld, world.get());
    EXPECT_EQ(ConstraintsInWorld(), 1u);

    // Compared exactly, not within a tolerance: the lock must leave the height untouched for
    // thirty steps in which a free body would fall.
    const auto pinned = PositionOf(*body).GetY();
    Steps(30);
    EXPECT_EQ(PositionOf(*body).GetY(), pinned);
}

TEST_F(AxisLockConstraint, DetachingOrDestroyingTheBodyEndsItsLocks)
{
    for (const bool destroy : {false, true})
    {
        auto body = Body(true);
        const auto before = body->GetRefCount();
        world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), true);
        world->CreateAxisLockConstraint(*body, JPH::Vec3(1, 0, 0), false);
        // The body starts with two references, the host's and the world's. The two locks make it
        // four, and after the departure one is left, which is the before - 1 checked below.
        EXPECT_EQ(body->GetRefCount(), before + 2);

        if (destroy)
            world->DestroyBody(body);
        else
            world->DetachBody(*body);
        EXPECT_EQ(ConstraintsInWorld(), 0u);
        EXPECT_TRUE(body->constraintsThisIsPartOf.empty());
        EXPECT_EQ(body->GetRefCount(), before - 1) << "the holders and the world let go";

        // Only a detached body can be added again; a destroyed one no longer belongs to a world.
        // Its falling shows that no lock came back with it.
        if (!destroy)
        {
            world->AddBody(*body, true);
            const auto height = PositionOf(*body).GetY();
            Steps(10);
            EXPECT_LT(PositionOf(*body).GetY(), height) << "a body added back has no lock left";
            world->DestroyBody(body);
        }
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(AxisLockConstraint, LockOfABodyOutsideTheSimulationWaitsForItsAdding)
{
    auto neverAdded = Body(false);
    auto detached = Body(true);
    world->DetachBody(*detached);

    // Covers both ways of being outside the simulation. The braced list copies the pointers and so
    // adds a reference to each body, which is why this loop checks no body counts.
    for (const auto& body : {neverAdded, detached})
    {
        TrackedConstraint* holder = world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), false).get();
        EXPECT_EQ(holder->containedInWorld, nullptr);
        EXPECT_EQ(ConstraintsInWorld(), 0u);

        world->AddBody(*body, true);
        EXPECT_EQ(holder->containedInWorld, world.get());
        EXPECT_EQ(ConstraintsInWorld(), 1u);
        const auto pinned = PositionOf(*body).GetY();
        Steps(10);
        EXPECT_EQ(PositionOf(*body).GetY(), pinned);
        world->DestroyBody(body);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(AxisLockConstraint, RefusalsChangeNothing)
{
    auto body = Body(true);
    auto gone = Body(true);
    world->DestroyBody(gone);
    // The destroyed body still exists as a companion through the test's pointer, but its Jolt body
    // is gone, so the call returns an empty pointer and the body's list stays empty.
    EXPECT_FALSE(world->CreateAxisLockConstraint(*gone, JPH::Vec3(0, 1, 0), false));
    EXPECT_EQ(log.Count("Locking body for adding a constraint failed"), 1);
    EXPECT_TRUE(gone->constraintsThisIsPartOf.empty());

    // Through another world, whose physics system may hold an unrelated body under that id.
    PhysicalWorld other;
    auto stranger = other.CreateMovingBody(box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), true);
    // Both bodies are the first of their world and so share an id. Creating another body before
    // either one would break this. Looking the id up in the other world finds the stranger, so a
    // refusal has to rest on more than the id.
    ASSERT_EQ(stranger->id, body->id);
    EXPECT_FALSE(other.CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), false));
    EXPECT_EQ(log.Count("Locking body for adding a constraint failed"), 2);
    EXPECT_TRUE(body->constraintsThisIsPartOf.empty());
    EXPECT_TRUE(other.GetPhysicsSystem().GetConstraints().empty());

    const auto holder = world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), false);
    // A holder can be destroyed only through the world it is in. The wrong world logs and leaves
    // the mark, the list entry and the added constraint as they were.
    other.DestroyConstraint(*holder);
    EXPECT_EQ(log.Count("Constraint tried to be destroyed by world it is not in"), 1);
    EXPECT_EQ(holder->containedInWorld, world.get());
    EXPECT_EQ(body->constraintsThisIsPartOf.size(), 1u);
    EXPECT_EQ(ConstraintsInWorld(), 1u);
    other.DestroyBody(stranger);
}

TEST_F(AxisLockConstraint, ReleasingTheHostsLastReferenceOfABodyInNoWorldFreesItAndItsLocks)
{
    auto detachedBody = Body(true);
    world->DetachBody(*detachedBody);

    // detach() hands over the raw pointer without giving up its reference, so each body arrives
    // with the host's reference still to be released.
    for (PhysicsBody* body : {Body(false).detach(), detachedBody.detach()})
    {
        // The test's own reference keeps the constraint alive after its holder is gone, so that
        // the count can still be read: two before the release, one after.
        const JPH::Ref<JPH::Constraint> constraint =
            world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), true)->constraint;
        ASSERT_EQ(body->GetRefCount(), 2) << "the host and the waiting lock";
        ASSERT_EQ(constraint->GetRefCount(), 2u) << "the holder and this test";

        // Body and lock hold each other, the body through its list and the holder through its body
        // reference. Dropping the host's reference alone would leave the count at 1 and free
        // neither, so this call also has to end the waiting locks.
        body->ReleaseHostReference();
        EXPECT_EQ(constraint->GetRefCount(), 1u) << "the holder is gone";

        // The body's chunk went back to its pool, where the next body takes it.
        auto next = Body(false);
        // Compares addresses without reading the freed body. It relies on the pool handing out the
        // chunk freed last: in the second round the first body's chunk is free as well.
        EXPECT_EQ(next.get(), body);
    }

    // A detached body is still the world's to destroy, as without a lock.
    EXPECT_EQ(
        log.Count("PhysicsBody deleted while it is still in the world, this is going to cause memory corruption!"), 1);
    EXPECT_EQ(log.CountAtLevel(3), 1);
}

TEST_F(AxisLockConstraint, BodyInTheWorldKeepsItsLockWhenTheHostLetsGo)
{
    PhysicsBody* body = Body(true).detach();
    const JPH::Ref<JPH::Constraint> constraint =
        world->CreateAxisLockConstraint(*body, JPH::Vec3(0, 1, 0), true)->constraint;

    // Unlike a body outside the simulation, this one still has the world's reference, so its lock
    // must survive the host's release.
    body->ReleaseHostReference();
    EXPECT_EQ(body->GetRefCount(), 2) << "the world and the lock";
    EXPECT_EQ(constraint->GetRefCount(), 3u) << "the holder, the physics system and this test";
    EXPECT_EQ(ConstraintsInWorld(), 1u);

    // The temporary pointer adds a reference, making three with the world's and the lock's. The
    // call drops two of them and the end of the statement the last, so body must not be used
    // afterwards.
    world->DestroyBody(BodyPointer(body));
    EXPECT_EQ(constraint->GetRefCount(), 1u);
}
