// Per-body collision rules inside the world: the flag byte and its publication into the
// Jolt user data, the ignore list, the contact validation answers and filter calls, and
// what the rules do to bodies in a stepped world.
#include "WorldInternalSupport.h"
#include "world/ContactListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace WorldTest;
namespace Flag = Quilex::Physics::PhysicsBodyFlag;

namespace {
// Checks per-body collision rules at three levels: the flag byte after each rule operation, the
// listener's answer for one pair, and the movement of boxes in a stepped world. The first level
// replays one shared sequence of operations, once on a live body to compare the published bits and
// once on a destroyed body, where this message counts the publications. The second calls
// OnContactValidate directly and reads the filter calls that the recording callbacks stored. The
// third lets whole steps run, so a rule is judged by whether a box lands or passes through, or
// whether an overlapping pair is pushed apart.
constexpr const char* PublishFailure =
    "Can't lock body for updating user pointer bits, the enabled / disabled feature won't apply on it";

// Filters can be called from several physics jobs at once while the world steps, so additions to
// the list are locked. The tests read the list only after a direct validation call on their own
// thread.
std::mutex filterCallsMutex;
std::vector<PhysicsCollision> filterCalls;

bool RecordAndAccept(const PhysicsCollision& collision)
{
    std::lock_guard lock(filterCallsMutex);
    filterCalls.push_back(collision);
    return true;
}

bool RecordAndReject(const PhysicsCollision& collision)
{
    RecordAndAccept(collision);
    return false;
}

bool Reject(const PhysicsCollision&) { return false; }

class CollisionRules : public ::testing::Test, public WorldFixture
{
protected:
    BodyPointer Box(JPH::DVec3 position)
    {
        return world->CreateMovingBody(box.Shape(), position, JPH::Quat::sIdentity(), true);
    }

    // The low three bits of the Jolt user data carry the low three flag bits; the rest of the
    // value leads back to the body.
    uint64_t PublishedBits(const PhysicsBody& body) { return Bodies().GetUserData(body.id) & 7; }

    const JPH::Body& JoltBody(const PhysicsBody& body)
    {
        return *world->GetPhysicsSystem().GetBodyLockInterfaceNoLock().TryGetBody(body.id);
    }

    JPH::ValidateResult Validate(const PhysicsBody& first, const PhysicsBody& second)
    {
        // A fresh listener is enough, because the answers checked here come from the rules stored
        // with the two bodies and not from earlier contacts.
        Quilex::Physics::ContactListener listener;
        return listener.OnContactValidate(
            JoltBody(first), JoltBody(second), JPH::RVec3::sZero(), JPH::CollideShapeResult());
    }
};

// The validation bit must be set exactly when the body has an ignore list or a filter. 0x21, 0x41
// and 0x61 satisfy this, and so does 0x04, which has neither rule and no validation bit.
bool ValidationBitMatchesRules(uint8_t flags)
{
    const bool hasRules = (flags & (Flag::HasCollisionIgnores | Flag::HasCollisionFilter)) != 0;
    return hasRules == ((flags & Flag::ContactValidation) != 0);
}

// One operation on the first body passed to it, with the second serving as the other party where
// one is needed. The expected flags hold only after all earlier steps have run.
struct FlagStep
{
    std::string operation;
    std::function<void(PhysicalWorld&, PhysicsBody&, PhysicsBody&)> apply;
    uint8_t flagsAfter;
    bool publishes;
};

// At namespace scope, so the pointer given to a body stays valid from one step of the sequence to
// the next.
PhysicsCollision recordingArray[2];

// A sequence through every rule operation: the flag byte after each, and whether it had
// to publish the byte into the Jolt body.
std::vector<FlagStep> FlagSequence()
{
    using W = PhysicalWorld;
    using B = PhysicsBody;
    // The steps build on each other and cannot be reordered alone. Bit 0x01 is validation, 0x20
    // ignores, 0x40 filter, 0x04 collisions off and 0x02 recording. Setting zero ignores still
    // switches the ignore rule on: 0x04 becomes 0x04 + 0x20 + 0x01 = 0x25. Replacing a filter
    // changes the callback but not the byte, so nothing is published, and recording with capacity
    // 0 never sets its flag.
    return {
        {"add ignore", [](W& w, B& a, B& b) { w.AddCollisionIgnore(a, b, true); }, 0x21, true},
        {"add same ignore", [](W& w, B& a, B& b) { w.AddCollisionIgnore(a, b, true); }, 0x21, false},
        {"add filter", [](W& w, B& a, B&) { w.AddCollisionFilter(a, &RecordAndAccept); }, 0x61, true},
        {"replace filter", [](W& w, B& a, B&) { w.AddCollisionFilter(a, &Reject); }, 0x61, false},
        {"clear ignores keeps validation", [](W& w, B& a, B&) { w.ClearCollisionIgnores(a); }, 0x41, true},
        {"clear ignores again", [](W& w, B& a, B&) { w.ClearCollisionIgnores(a); }, 0x41, false},
        {"disable filter", [](W& w, B& a, B&) { w.DisableCollisionFilter(a); }, 0x00, true},
        {"disable filter again", [](W& w, B& a, B&) { w.DisableCollisionFilter(a); }, 0x00, false},
        {"disable collisions", [](W& w, B& a, B&) { w.SetCollisionDisabledState(a, true); }, 0x04, true},
        {"disable collisions again", [](W& w, B& a, B&) { w.SetCollisionDisabledState(a, true); }, 0x04, false},
        {"set zero ignores", [](W& w, B& a, B&) { w.SetCollisionIgnores(a, nullptr, 0); }, 0x25, true},
        {"remove absent ignore", [](W& w, B& a, B& b) { w.RemoveCollisionIgnore(a, b); }, 0x25, false},
        {"null filter", [](W& w, B& a, B&) { w.AddCollisionFilter(a, nullptr); }, 0x25, false},
        {"enable collisions", [](W& w, B& a, B&) { w.SetCollisionDisabledState(a, false); }, 0x21, true},
        {"single ignore", [](W& w, B& a, B& b) { w.SetSingleCollisionIgnore(a, b); }, 0x21, false},
        {"add filter beside ignores", [](W& w, B& a, B&) { w.AddCollisionFilter(a, &Reject); }, 0x61, true},
        {"disable filter keeps validation", [](W& w, B& a, B&) { w.DisableCollisionFilter(a); }, 0x21, true},
        {"clear ignores", [](W& w, B& a, B&) { w.ClearCollisionIgnores(a); }, 0x00, true},
        {"record", [](W& w, B& a, B&) { w.EnableCollisionRecording(a, recordingArray, 2); }, 0x02, true},
        {"record again", [](W& w, B& a, B&) { w.EnableCollisionRecording(a, recordingArray, 1); }, 0x02, false},
        {"stop recording", [](W& w, B& a, B&) { w.DisableCollisionRecording(a); }, 0x00, true},
        {"record nothing", [](W& w, B& a, B&) { w.EnableCollisionRecording(a, recordingArray, 0); }, 0x00, false},
    };
}
} // namespace

TEST_F(CollisionRules, FlagsFollowTheRulesAndArePublished)
{
    auto body = Box({0, 0, 0});
    auto other = Box({5, 0, 0});

    for (const auto& step : FlagSequence())
    {
        step.apply(*world, *body, *other);
        EXPECT_EQ(body->flags, step.flagsAfter) << step.operation;
        EXPECT_TRUE(ValidationBitMatchesRules(body->flags)) << step.operation;
        // Only the low three bits are published: for 0x25 that is 5, so the ignore and filter bits
        // stay in the body's own flag byte.
        EXPECT_EQ(PublishedBits(*body), step.flagsAfter & 7u) << step.operation;
        // The pointer must come back unchanged whichever flag bits share the value with it.
        EXPECT_EQ(PhysicsBody::FromUserData(Bodies().GetUserData(body->id)), body.get()) << step.operation;
    }
    EXPECT_EQ(log.Count(PublishFailure), 0);
}

TEST_F(CollisionRules, OnlyChangedFlagsArePublished)
{
    // Publishing a destroyed body finds no Jolt body and says so: one message per publication.
    auto body = Box({0, 0, 0});
    auto other = Box({5, 0, 0});
    // Only the Jolt body goes away; the pointer held here keeps the PhysicsBody usable for the
    // whole sequence.
    world->DestroyBody(body);

    for (const auto& step : FlagSequence())
    {
        const int before = log.Count(PublishFailure);
        step.apply(*world, *body, *other);
        EXPECT_EQ(body->flags, step.flagsAfter) << step.operation;
        // The log accumulates over the sequence, so each step is judged by the increase. A step
        // that leaves the byte as it was must add nothing.
        EXPECT_EQ(log.Count(PublishFailure) - before, step.publishes ? 1 : 0) << step.operation;
    }
}

TEST_F(CollisionRules, NullFilterIsRefusedWithBothMessagesAndClearsTheCallback)
{
    auto body = Box({0, 0, 0});
    world->AddCollisionFilter(*body, &Reject);
    // The filter is already on here, so the refused null clears the callback but leaves both flags
    // set. In the flag sequence the same call finds the filter off and leaves it off.
    world->AddCollisionFilter(*body, nullptr);

    EXPECT_EQ(body->collisionFilter, nullptr);
    EXPECT_EQ(body->flags, Flag::HasCollisionFilter | Flag::ContactValidation);
    std::vector<std::string> errors;
    for (const auto& message : log.Messages())
    {
        if (message.level == 3)
            errors.push_back(message.text);
    }
    // Comparing the whole list fixes the order of the two errors and shows that there are no
    // others.
    EXPECT_EQ(errors,
        (std::vector<std::string>{
            "Collision filter callback set to null (use RemoveCollisionFilter to clear the value)",
            "Trying to mark collision filter as enabled when the filter pointer is null"}));
}

TEST_F(CollisionRules, IgnoreListKeepsOrderDuplicatesAndStorage)
{
    auto body = Box({0, 0, 0});
    auto first = Box({3, 0, 0});
    auto second = Box({6, 0, 0});
    auto& list = body->collisionIgnores;

    // With false as the last argument a body may be listed twice; with true, an addition already
    // on the list is refused and returns false.
    world->AddCollisionIgnore(*body, *first, false);
    world->AddCollisionIgnore(*body, *second, false);
    world->AddCollisionIgnore(*body, *first, false);
    EXPECT_EQ(list, (std::vector{first->id, second->id, first->id}));
    EXPECT_FALSE(body->AddCollisionIgnore(*second, true));

    // Removal takes out one entry, the earliest match, and keeps the order of the rest: first,
    // second, first becomes second, first. Moving the last entry into the gap would give first,
    // second instead.
    EXPECT_TRUE(world->RemoveCollisionIgnore(*body, *first));
    EXPECT_EQ(list, (std::vector{second->id, first->id}));
    EXPECT_TRUE(world->RemoveCollisionIgnore(*body, *first));
    EXPECT_FALSE(world->RemoveCollisionIgnore(*body, *first));
    EXPECT_EQ(list, (std::vector{second->id}));

    world->ClearCollisionIgnores(*body);
    EXPECT_TRUE(list.empty());
    // Clearing keeps the storage, so the room for the three earlier entries is still there.
    EXPECT_GE(list.capacity(), 3u);

    PhysicsBody* handle = first.get();
    world->SetCollisionIgnores(*body, handle, 1);
    EXPECT_EQ(list, (std::vector{first->id}));
    // A negative count acts like zero and empties the list.
    world->SetCollisionIgnores(*body, handle, -4);
    EXPECT_TRUE(list.empty());

    auto fresh = Box({9, 0, 0});
    world->SetSingleCollisionIgnore(*fresh, *second);
    EXPECT_EQ(fresh->collisionIgnores, (std::vector{second->id}));
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(CollisionRules, SetIgnoresReadsOnlyTheOneHandleItIsGiven)
{
    auto body = Box({0, 0, 0});
    auto other = Box({3, 0, 0});
    PhysicsBody* handle = other.get();

    // The handle is a single variable, not an array of three, so reading a second entry would run
    // past it. The count of 3 must give one entry and a message.
    world->SetCollisionIgnores(*body, handle, 3);

    EXPECT_EQ(body->collisionIgnores, (std::vector{other->id}));
    EXPECT_EQ(log.Count("Only one body can be given as collision ignores, the further bodies are not read"), 1);
}

TEST_F(CollisionRules, ValidationAnswersAndFilterCalls)
{
    auto first = Box({0, 0, 0});
    auto second = Box({3, 0, 0});
    auto unrelated = Box({6, 0, 0});
    first->SetUserData("abcdefgh", 8);
    second->SetUserData("xyz", 3);
    // Length 0 hides the three bytes set just before, so filters must see zeros for this body.
    second->SetUserData("xyz", 0);

    constexpr auto Accept = JPH::ValidateResult::AcceptAllContactsForThisBodyPair;
    constexpr auto RejectAll = JPH::ValidateResult::RejectAllContactsForThisBodyPair;

    // The rules run on a pair that was reset to have none, and the expected list holds the body
    // whose filter was called, once for each call.
    struct Case
    {
        const char* name;
        std::function<void()> rules;
        JPH::ValidateResult answer;
        // The firstBody of each filter call, in call order.
        std::vector<PhysicsBody*> filterCallsFor;
    };
    // Together the cases fix the order of the checks. Disabled collisions reject before any filter
    // runs, the first body's filter comes before the second's, and a rejection ends the search. A
    // body's filter also runs before its own ignore list is consulted, so that case records one
    // call although the answer is a rejection.
    const std::vector<Case> cases = {
        {"no rules", [] {}, Accept, {}},
        {"first ignores second", [&] { world->AddCollisionIgnore(*first, *second, true); }, RejectAll, {}},
        {"second ignores first", [&] { world->AddCollisionIgnore(*second, *first, true); }, RejectAll, {}},
        {"ignore of another body", [&] { world->AddCollisionIgnore(*first, *unrelated, true); }, Accept, {}},
        {"both filters accept",
            [&] {
                world->AddCollisionFilter(*first, &RecordAndAccept);
                world->AddCollisionFilter(*second, &RecordAndAccept);
            },
            Accept, {first.get(), second.get()}},
        {"first filter rejects before the second runs",
            [&] {
                world->AddCollisionFilter(*first, &RecordAndReject);
                world->AddCollisionFilter(*second, &RecordAndAccept);
            },
            RejectAll, {first.get()}},
        {"second filter rejects", [&] { world->AddCollisionFilter(*second, &RecordAndReject); }, RejectAll,
            {second.get()}},
        {"filter accepts, own ignore list rejects",
            [&] {
                world->AddCollisionFilter(*first, &RecordAndAccept);
                world->AddCollisionIgnore(*first, *second, true);
            },
            RejectAll, {first.get()}},
        {"disabled body calls no filter",
            [&] {
                world->AddCollisionFilter(*first, &RecordAndAccept);
                world->SetCollisionDisabledState(*second, true);
            },
            RejectAll, {}},
        {"disabled first body", [&] { world->SetCollisionDisabledState(*first, true); }, RejectAll, {}},
    };

    for (const auto& testCase : cases)
    {
        // The bodies are shared by all cases, so rules left from the previous case would change
        // the next answer.
        for (auto* body : {first.get(), second.get()})
        {
            world->ClearCollisionIgnores(*body);
            world->DisableCollisionFilter(*body);
            world->SetCollisionDisabledState(*body, false);
        }
        filterCalls.clear();
        testCase.rules();

        EXPECT_EQ(Validate(*first, *second), testCase.answer) << testCase.name;
        ASSERT_EQ(filterCalls.size(), testCase.filterCallsFor.size()) << testCase.name;
        for (size_t call = 0; call < filterCalls.size(); ++call)
        {
            const auto& record = filterCalls[call];
            PhysicsBody* own = testCase.filterCallsFor[call];
            // Each filter sees its own body first, so the other one is whichever of the pair did
            // not own the call.
            PhysicsBody* other = own == first.get() ? second.get() : first.get();
            EXPECT_EQ(record.firstBody, own) << testCase.name;
            EXPECT_EQ(record.secondBody, other) << testCase.name;
            // Only the first body has user data; the second's length is 0.
            const uint8_t zeros[8] = {};
            const auto userDataOf = [&](PhysicsBody* body) { return body == first.get() ? first->userData : zeros; };
            EXPECT_EQ(std::memcmp(record.firstUserData, userDataOf(own), 8), 0) << testCase.name;
            EXPECT_EQ(std::memcmp(record.secondUserData, userDataOf(other), 8), 0) << testCase.name;
            // Validation comes before any manifold exists, so the record carries no real contact
            // data: all-ones sub-shape indexes, a depth of -1 and justStarted set.
            EXPECT_EQ(record.firstSubShapeIndex, 0xFFFFFFFFu);
            EXPECT_EQ(record.secondSubShapeIndex, 0xFFFFFFFFu);
            EXPECT_EQ(record.penetrationAmount, -1.0f);
            EXPECT_TRUE(record.justStarted);
        }
    }
}

TEST_F(CollisionRules, RulesDecideWhetherABoxLandsOnTheFloor)
{
    using Rule = std::function<void(PhysicalWorld&, PhysicsBody & box, PhysicsBody & floor, PhysicsBody & bystander)>;
    // Here lands means that the box rests on the floor; otherwise it has to have fallen through.
    struct Case
    {
        const char* name;
        Rule rule;
        bool lands;
    };
    const std::vector<Case> cases = {
        {"no rules", [](auto&, auto&, auto&, auto&) {}, true},
        {"box ignores floor", [](auto& w, auto& b, auto& f, auto&) { w.AddCollisionIgnore(b, f, true); }, false},
        {"floor ignores box", [](auto& w, auto& b, auto& f, auto&) { w.AddCollisionIgnore(f, b, true); }, false},
        {"floor ignores another body", [](auto& w, auto&, auto& f, auto& o) { w.AddCollisionIgnore(f, o, true); },
            true},
        {"ignore removed again",
            [](auto& w, auto& b, auto& f, auto&) {
                w.AddCollisionIgnore(b, f, true);
                w.RemoveCollisionIgnore(b, f);
            },
            true},
        {"ignore kept through detach and add",
            [](auto& w, auto& b, auto& f, auto&) {
                w.AddCollisionIgnore(b, f, true);
                w.DetachBody(b);
                w.AddBody(b, true);
            },
            false},
        {"box filter rejects", [](auto& w, auto& b, auto&, auto&) { w.AddCollisionFilter(b, &Reject); }, false},
        {"floor filter rejects", [](auto& w, auto&, auto& f, auto&) { w.AddCollisionFilter(f, &Reject); }, false},
        {"filter accepts", [](auto& w, auto& b, auto&, auto&) { w.AddCollisionFilter(b, &RecordAndAccept); }, true},
        {"box collisions off", [](auto& w, auto& b, auto&, auto&) { w.SetCollisionDisabledState(b, true); }, false},
        {"floor collisions off", [](auto& w, auto&, auto& f, auto&) { w.SetCollisionDisabledState(f, true); }, false},
        {"collisions off and on",
            [](auto& w, auto& b, auto&, auto&) {
                w.SetCollisionDisabledState(b, true);
                w.SetCollisionDisabledState(b, false);
            },
            true},
    };

    for (const auto& testCase : cases)
    {
        // Each case gets a new world, so no contact or rule carries over, and primed is reset
        // along with it. The bodies of the previous case were destroyed at the end of the loop,
        // before their world is replaced here.
        world = std::make_unique<PhysicalWorld>();
        primed = false;
        auto floor = world->CreateStaticBody(floorBox.Shape(), {0, 0, 0}, JPH::Quat::sIdentity(), true);
        auto falling = Box({0, 2, 0});
        auto bystander = Box({20, 2, 0});
        testCase.rule(*world, *falling, *floor, *bystander);

        Steps(60);

        const double height = PositionOf(*falling).GetY();
        // A box has a half extent of 0.5, so a resting centre at 1.0 puts the floor's top at 0.5.
        // Starting from 2, a box that is not stopped is below -1 after the 60 steps.
        if (testCase.lands)
            EXPECT_NEAR(height, 1.0, 0.05) << testCase.name;
        else
            EXPECT_LT(height, -1.0) << testCase.name;

        for (const auto& body : {falling, bystander, floor})
            world->DestroyBody(body);
    }
}

TEST_F(CollisionRules, PairRejectedWhileStepsRunTouchesAgainOnceAllowed)
{
    // Without gravity only the overlap can move the boxes, so any change of x comes from contact
    // between them.
    world->RemoveGravity();
    auto first = Box({0, 0, 0});
    // Boxes one unit wide with centres 0.9 apart overlap by 0.1 from the start.
    auto second = Box({0.9, 0, 0});
    world->AddCollisionIgnore(*first, *second, true);

    Steps(10);
    // The ignored overlap must not push at all, hence the exact comparison.
    EXPECT_DOUBLE_EQ(PositionOf(*first).GetX(), 0.0);
    EXPECT_DOUBLE_EQ(PositionOf(*second).GetX(), 0.9);

    // The pair has been refused in every step so far and has not moved apart. Later steps must ask
    // the rules again instead of keeping the earlier answer.
    world->RemoveCollisionIgnore(*first, *second);
    Steps(10);
    // Both boxes have to give way, one to each side, because both are moving bodies.
    EXPECT_LT(PositionOf(*first).GetX(), -0.01);
    EXPECT_GT(PositionOf(*second).GetX(), 0.91);
}
