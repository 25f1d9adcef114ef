// What a body's departure from and return to its world does with the tracked
// constraints that join it.
#include "WorldInternalSupport.h"
#include "core/ReleaseWithGlobalPool.h"
#include "engine/Constraints/Constraint.h"
#include "world/TrackedConstraint.h"

#include <gtest/gtest.h>

#include <new>

using namespace WorldTest;
using Quilex::Physics::TrackedConstraint;

namespace {
using ConstraintPointer = boost::intrusive_ptr<TrackedConstraint>;
// Shared by the allocation and the release function in Holder. With different sizes the chunk
// would be taken from one pool and given back to another.
constexpr int ChunkSize = TrackedConstraint::cPoolChunkSize;

class BodyConstraintHooks : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Body(bool addToWorld)
    {
        return world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 2, 0), JPH::Quat::sIdentity(), addToWorld);
    }

    // Builds a holder by hand, without the world's creators, so that tests decide when and whether
    // it enters a world. The constructor also enters it in the list of each body it joins, so a
    // new holder has one reference from the returned pointer and one from each body.
    static ConstraintPointer Holder(const BodyPointer& first, const BodyPointer& second = nullptr)
    {
        void* chunk = Quilex::GlobalPool<TrackedConstraint, ChunkSize>::malloc();
        const JPH::Ref<JPH::Constraint> constraint = new JPH::Constraint;
        auto release = &Quilex::ReleaseWithGlobalPool<TrackedConstraint, ChunkSize>;
        // An empty second pointer selects the constructor for a constraint of one body.
        if (second)
            return ConstraintPointer(new (chunk) TrackedConstraint(constraint, first, second, release));
        return ConstraintPointer(new (chunk) TrackedConstraint(constraint, first, release));
    }

    // Puts a holder into the world as the constraint creator does for a body in it.
    void AddToWorld(TrackedConstraint& holder)
    {
        // Both steps belong together: the first makes the physics system hold the constraint, and
        // the second records which world may take it out again.
        world->GetPhysicsSystem().AddConstraint(holder.constraint.GetPtr());
        holder.containedInWorld = world.get();
    }

    size_t ConstraintsInWorld() { return world->GetPhysicsSystem().GetConstraints().size(); }
};
} // namespace

TEST_F(BodyConstraintHooks, DetachingEndsEveryConstraintOfTheBody)
{
    auto body = Body(true);
    // The pointer from Holder is gone after each statement, so from then on only the body's list
    // keeps the holder alive.
    for (int count = 0; count < 2; ++count)
        AddToWorld(*Holder(body));
    EXPECT_EQ(ConstraintsInWorld(), 2u);
    EXPECT_EQ(body->GetRefCount(), 4) << "host, world and one per constraint";

    world->DetachBody(*body);
    EXPECT_EQ(ConstraintsInWorld(), 0u);
    EXPECT_TRUE(body->constraintsThisIsPartOf.empty());
    // From four references, the two holders and the world have let go, which leaves the host's.
    EXPECT_EQ(body->GetRefCount(), 1) << "the holders went, and with them their references";

    // Adding back restores none of them.
    world->AddBody(*body, true);
    EXPECT_EQ(ConstraintsInWorld(), 0u);
    world->DestroyBody(body);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyConstraintHooks, DestroyingEndsEveryConstraintOfTheBody)
{
    auto body = Body(true);
    AddToWorld(*Holder(body));

    world->DestroyBody(body);
    EXPECT_EQ(ConstraintsInWorld(), 0u);
    EXPECT_TRUE(body->constraintsThisIsPartOf.empty());
    EXPECT_EQ(body->GetRefCount(), 1);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyConstraintHooks, AddingBackAddsTheConstraintsMadeWhileDetached)
{
    auto body = Body(true);
    world->DetachBody(*body);
    // Built directly, so its empty world mark comes from the constructor. The test keeps its own
    // pointer to read the mark again after the adding.
    auto waiting = Holder(body);
    EXPECT_EQ(waiting->containedInWorld, nullptr);

    world->AddBody(*body, true);
    EXPECT_EQ(waiting->containedInWorld, world.get());
    EXPECT_EQ(ConstraintsInWorld(), 1u);

    // Leaves the body's list as the last owner, so destroying the body also frees the holder.
    waiting.reset();
    world->DestroyBody(body);
    EXPECT_EQ(ConstraintsInWorld(), 0u);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyConstraintHooks, FirstAddOfABodyCreatedWithoutAddingAddsItsConstraints)
{
    auto body = Body(false);
    // This body was never in the simulation, unlike the detached one above; both must take their
    // waiting constraints along when added.
    auto waiting = Holder(body);

    world->AddBody(*body, true);
    EXPECT_EQ(waiting->containedInWorld, world.get());
    EXPECT_EQ(ConstraintsInWorld(), 1u);

    waiting.reset();
    world->DestroyBody(body);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyConstraintHooks, ConstraintWithAnotherDetachedBodyStaysOut)
{
    auto body = Body(true);
    auto other = Body(true);
    world->DetachBody(*body);
    world->DetachBody(*other);
    auto joint = Holder(body, other);

    // The joint needs both bodies in the world. With the other still detached it is skipped with a
    // message, but the body itself is added.
    world->AddBody(*body, true);
    EXPECT_EQ(log.Count("Not implemented handling for deferring constraint creation for detached body"), 1);
    EXPECT_EQ(joint->containedInWorld, nullptr);
    EXPECT_EQ(ConstraintsInWorld(), 0u);
    EXPECT_FALSE(body->detached) << "the rest of the adding goes on";

    // With the other body back, the next adding of this one takes the constraint in.
    world->AddBody(*other, true);
    EXPECT_EQ(joint->containedInWorld, world.get());
    EXPECT_EQ(ConstraintsInWorld(), 1u);

    joint.reset();
    // Only one of the two bodies is destroyed, yet the joint must also vanish from the other's
    // list, or that body would go on holding a constraint to a destroyed one.
    world->DestroyBody(body);
    EXPECT_TRUE(other->constraintsThisIsPartOf.empty()) << "a constraint leaves both bodies";
    world->DestroyBody(other);
}

TEST_F(BodyConstraintHooks, ConstraintOfAnotherWorldDoesNotStopTheDeparture)
{
    auto body = Body(true);
    auto foreign = Holder(body);
    // Any value other than world.get() serves here, as this test does not read through it.
    foreign->containedInWorld = reinterpret_cast<Quilex::Physics::PhysicalWorld*>(0x1000);

    world->DetachBody(*body);
    EXPECT_EQ(log.Count("Constraint tried to be destroyed by world it is not in"), 1);
    EXPECT_TRUE(body->detached);
    EXPECT_EQ(body->constraintsThisIsPartOf.size(), 1u);

    // The departure left the holder in the body's list. Clearing the mark and detaching the holder
    // by hand empties that list, so the destruction that follows has no foreign constraint to deal
    // with.
    foreign->containedInWorld = nullptr;
    foreign->DetachFromBodies();
    world->DestroyBody(body);
}

TEST_F(BodyConstraintHooks, RemovingAConstraintTheBodyDoesNotListIsReported)
{
    auto body = Body(false);
    auto holder = Holder(body);
    auto stranger = Body(false);

    log.Clear();
    stranger->NotifyConstraintRemoved(*holder);
    EXPECT_EQ(log.Count("PhysicsBody notified of removed constraint that this wasn't a part of"), 1);
    // The test's pointer and the body's own list entry. The mistaken removal through the stranger
    // must not have dropped either.
    EXPECT_EQ(holder->GetRefCount(), 2);

    // Listed twice: one removal takes one entry and one reference.
    body->NotifyConstraintAdded(*holder);
    EXPECT_EQ(holder->GetRefCount(), 3);
    body->NotifyConstraintRemoved(*holder);
    EXPECT_EQ(body->constraintsThisIsPartOf.size(), 1u);
    EXPECT_EQ(holder->GetRefCount(), 2);

    // Takes out the entry that is still left, so the test's pointer is the last reference. The
    // single error counted below is the stranger's.
    holder->DetachFromBodies();
    EXPECT_EQ(holder->GetRefCount(), 1);
    EXPECT_EQ(log.CountAtLevel(3), 1);
}
