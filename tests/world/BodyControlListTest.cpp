// The world's list of controlled bodies: the references it holds, when bodies join and
// leave it, and what the world's destruction leaves behind.
#include "WorldInternalSupport.h"

#include <gtest/gtest.h>

using namespace WorldTest;

namespace {
class BodyControlList : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Create(bool addToWorld)
    {
        return world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 0, 0), JPH::Quat::sIdentity(), addToWorld);
    }

    BodyPointer InWorld() { return Create(true); }

    void Control(PhysicsBody& body, float rotationRate = 1.0f)
    {
        world->SetBodyControl(body, JPH::Vec3(1, 0, 0), JPH::Quat::sIdentity(), rotationRate);
    }
};
} // namespace

TEST_F(BodyControlList, TheListHoldsOneReferenceWhileControlIsOn)
{
    auto body = InWorld();
    // Counts are compared with this starting value, so the test depends only on what the control
    // list adds or gives back.
    const auto before = body->GetRefCount();

    Control(*body);
    EXPECT_EQ(body->GetRefCount(), before + 1);
    ASSERT_NE(body->bodyControlState, nullptr);

    // Replacing the values lists the body no second time.
    world->SetBodyControl(*body, JPH::Vec3(0, 2, 0), JPH::Quat(0, 1, 0, 0), 3.0f);
    EXPECT_EQ(body->GetRefCount(), before + 1);
    EXPECT_EQ(body->bodyControlState->movement, JPH::Vec3(0, 2, 0));
    EXPECT_EQ(body->bodyControlState->targetRotation, JPH::Quat(0, 1, 0, 0));
    EXPECT_EQ(body->bodyControlState->rotationRate, 3.0f);

    world->DisableBodyControl(*body);
    EXPECT_EQ(body->GetRefCount(), before);
    EXPECT_EQ(body->bodyControlState, nullptr);

    world->DestroyBody(body);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlList, RefusedControlCreatesNoStateAndKeepsTheOldValues)
{
    auto body = InWorld();
    const auto before = body->GetRefCount();

    // A rate of zero is refused before any state is made or the body is listed, so a refusal
    // leaves nothing to undo.
    Control(*body, 0.0f);
    EXPECT_EQ(body->bodyControlState, nullptr);
    EXPECT_EQ(body->GetRefCount(), before);

    Control(*body, 2.0f);
    // A negative rate is refused as a whole: the new movement is dropped too, and the rate of 2
    // and the movement (1, 0, 0) stay in force.
    world->SetBodyControl(*body, JPH::Vec3(5, 5, 5), JPH::Quat::sIdentity(), -1.0f);
    EXPECT_EQ(body->bodyControlState->rotationRate, 2.0f);
    EXPECT_EQ(body->bodyControlState->movement, JPH::Vec3(1, 0, 0));
    EXPECT_EQ(body->GetRefCount(), before + 1);

    world->DestroyBody(body);
}

TEST_F(BodyControlList, LeavingTheWorldUnlistsTheBody)
{
    auto detached = InWorld();
    auto destroyed = InWorld();
    // Raw pointers keep the braced list from taking references of its own.
    for (auto* body : {detached.get(), destroyed.get()})
        Control(*body);

    // Detaching and destroying must both drop the list's reference as well as the world's;
    // otherwise the counts below would be 2.
    world->DetachBody(*detached);
    world->DestroyBody(destroyed);

    // Only the test's own references are left.
    EXPECT_EQ(detached->GetRefCount(), 1);
    EXPECT_EQ(destroyed->GetRefCount(), 1);
    EXPECT_EQ(detached->bodyControlState, nullptr);
    EXPECT_EQ(destroyed->bodyControlState, nullptr);

    world->DestroyBody(detached);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(BodyControlList, ListedBodyOutlivesTheHostsReference)
{
    PhysicsBody* body = Create(false).detach();
    // Control has to come before the release: the list's reference is what keeps the body alive
    // once the host's is gone.
    Control(*body);
    intrusive_ptr_release(body);

    // Only the list holds it now; the steps still reach it.
    EXPECT_EQ(body->GetRefCount(), 1);
    Steps(2);
    // One message for each of the two steps shows that the list still visits the body, although it
    // was never added to the simulation.
    EXPECT_EQ(log.Count("Body not in broadphase used in body control"), 2);

    // Unlisting gives back the last reference; nothing touches the body afterwards.
    world->DisableBodyControl(*body);
    Steps(1);
    EXPECT_EQ(log.Count("Body not in broadphase used in body control"), 2);
}

TEST_F(BodyControlList, StateWithoutListEntryIsFreedWithAMessage)
{
    auto body = InWorld();
    // Makes the state on the companion directly, past the world, so the list has no entry for it.
    // Disabling must still free the state.
    body->EnableBodyControlIfNotAlready();

    world->DisableBodyControl(*body);
    EXPECT_EQ(log.Count("Didn't find body in internal vector of bodies needing operations each step"), 1);
    EXPECT_EQ(body->bodyControlState, nullptr);

    world->DestroyBody(body);
}

TEST_F(BodyControlList, DestroyedWorldGivesBackTheListsReferencesAndLeavesTheStates)
{
    auto body = Create(false);
    Control(*body);
    // The body was never added, so the two references are the test's and the list's, with none
    // from the world itself.
    EXPECT_EQ(body->GetRefCount(), 2);

    // The list goes with the world, but the control state belongs to the body and stays until the
    // body is freed.
    world.reset();
    EXPECT_EQ(body->GetRefCount(), 1);
    EXPECT_NE(body->bodyControlState, nullptr);
}
