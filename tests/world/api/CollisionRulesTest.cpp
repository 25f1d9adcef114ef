// Collision ignores, filters and the enabled state through the exports: whether two
// overlapping bodies touch (seen through the recording of one of them), what a filter
// callback is given, and that rules changed between process calls apply at once.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

using WorldTest::Identity;
using WorldTest::LogCapture;
using WorldTest::StepLength;

namespace {
// Puts two overlapping boxes in a world, applies collision rules, runs one step and looks at
// whether the first box recorded a contact. A table of cases applies its rules to a fresh pair,
// while the later tests change rules on bodies that already touch or look at what a filter
// receives. Filter callbacks are plain functions with no access to the test object, so they leave
// their records at namespace scope, and the fixture's constructor empties that list before the
// test body runs.
std::mutex filterMutex;
std::vector<PhysicsCollision> filterCalls;

bool Remember(const PhysicsCollision& collision)
{
    std::lock_guard lock(filterMutex);
    filterCalls.push_back(collision);
    return true;
}

// Remember takes and releases the lock itself. Holding filterMutex around this call would lock a
// non-recursive mutex twice on one thread.
bool RememberAndReject(const PhysicsCollision& collision)
{
    Remember(collision);
    return false;
}

// Two boxes that overlap by 0.05 in a world without gravity; the first records.
class CollisionRulesApi : public ::testing::Test
{
protected:
    CollisionRulesApi()
    {
        PhysicalWorldRemoveGravity(world);
        // Leaves half a step in the accumulator, so a later call of one step length reaches 1.5
        // steps, runs one and leaves 0.5 again. From an empty accumulator the first such call
        // would only reach the step length, which runs nothing yet.
        ProcessPhysicalWorld(world, 0.5f * StepLength);
        count = PhysicsBodyEnableCollisionRecording(world, first, records, 4);
        filterCalls.clear();
    }

    ~CollisionRulesApi() override
    {
        // Bodies go before their world, and the shape goes last, when neither body needs it any
        // more. Taking a body out of the world does not replace releasing its handle; both calls
        // are made.
        for (auto* body : {first, second})
        {
            DestroyPhysicalWorldBody(world, body);
            ReleasePhysicsBodyReference(body);
        }
        DestroyPhysicalWorld(world);
        ReleaseShape(box);
    }

    // Whether the first body recorded a contact in one more process call of one step.
    bool TouchInNextCall()
    {
        ProcessPhysicalWorld(world, StepLength);
        // The count stands for the latest process call alone, so a contact from an earlier call
        // does not carry over.
        return *count > 0;
    }

    LogCapture log;
    // Members are initialised in declaration order: world and box have to stay above the two
    // bodies, whose creation uses both.
    PhysicalWorld* world = CreatePhysicalWorld();
    ShapeWrapper* box = CreateBoxShape(0.5f, 1000.0f);
    PhysicsBody* first = PhysicalWorldCreateMovingBody(world, box, {0, 0, 0}, Identity, true);
    // With a half extent of 0.5, this box begins at x = 0.95 - 0.5 = 0.45 while the first ends at
    // 0.5.
    PhysicsBody* second = PhysicalWorldCreateMovingBody(world, box, {0.95, 0, 0}, Identity, true);
    PhysicsCollision records[4] = {};
    // Null until the constructor enables recording; afterwards it is read again after every
    // process call without being fetched anew.
    const int32_t* count = nullptr;
};

using Rules = std::function<void(PhysicalWorld*, PhysicsBody* first, PhysicsBody* second)>;

struct RuleCase
{
    const char* name;
    Rules rules;
    bool touch;
};

// Test listings show the case's name, not the bytes of its callable.
void PrintTo(const RuleCase& ruleCase, std::ostream* stream) { *stream << ruleCase.name; }

// Several rules appear once for each body. Only the first body records, so a rule set on the
// second must empty the first one's recording too.
const RuleCase ruleCases[] = {
    {"no rules", [](auto, auto, auto) {}, true},
    {"first ignores second", [](auto w, auto a, auto b) { PhysicsBodyAddCollisionIgnore(w, a, b); }, false},
    {"second ignores first", [](auto w, auto a, auto b) { PhysicsBodyAddCollisionIgnore(w, b, a); }, false},
    {"ignore list of one", [](auto w, auto a, auto b) { PhysicsBodySetCollisionIgnores(w, a, b, 1); }, false},
    {"empty ignore list", [](auto w, auto a, auto b) { PhysicsBodySetCollisionIgnores(w, a, b, 0); }, true},
    {"single ignore", [](auto w, auto a, auto b) { PhysicsBodyClearAndSetSingleIgnore(w, a, b); }, false},
    {"ignore removed",
        [](auto w, auto a, auto b) {
            PhysicsBodyAddCollisionIgnore(w, a, b);
            PhysicsBodyRemoveCollisionIgnore(w, a, b);
        },
        true},
    {"ignore added twice is listed once",
        [](auto w, auto a, auto b) {
            PhysicsBodyAddCollisionIgnore(w, a, b);
            PhysicsBodyAddCollisionIgnore(w, a, b);
            // One removal has to undo both additions; a list that held the body twice would still
            // ignore it.
            PhysicsBodyRemoveCollisionIgnore(w, a, b);
        },
        true},
    {"ignores cleared",
        [](auto w, auto a, auto b) {
            PhysicsBodyAddCollisionIgnore(w, a, b);
            PhysicsBodyClearCollisionIgnores(w, a);
        },
        true},
    {"first filter rejects", [](auto w, auto a, auto) { PhysicsBodyAddCollisionFilter(w, a, &RememberAndReject); },
        false},
    {"second filter rejects", [](auto w, auto, auto b) { PhysicsBodyAddCollisionFilter(w, b, &RememberAndReject); },
        false},
    {"filter accepts", [](auto w, auto a, auto) { PhysicsBodyAddCollisionFilter(w, a, &Remember); }, true},
    {"rejecting filter disabled",
        [](auto w, auto a, auto) {
            PhysicsBodyAddCollisionFilter(w, a, &RememberAndReject);
            PhysicsBodyDisableCollisionFilter(w, a);
        },
        true},
    {"first collisions off", [](auto w, auto a, auto) { PhysicsBodySetCollisionEnabledState(w, a, false); }, false},
    {"second collisions off", [](auto w, auto, auto b) { PhysicsBodySetCollisionEnabledState(w, b, false); }, false},
    {"collisions off and on",
        [](auto w, auto a, auto) {
            PhysicsBodySetCollisionEnabledState(w, a, false);
            PhysicsBodySetCollisionEnabledState(w, a, true);
        },
        true},
};

class CollisionRuleCases : public CollisionRulesApi, public ::testing::WithParamInterface<RuleCase>
{
};
} // namespace

TEST_P(CollisionRuleCases, DecideWhetherTheBodiesTouch)
{
    GetParam().rules(world, first, second);
    EXPECT_EQ(TouchInNextCall(), GetParam().touch);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

// GoogleTest accepts only letters, digits and underscores here, so "no rules" becomes "no_rules".
// Names must still differ after the replacement. The cast matters because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Rules, CollisionRuleCases, ::testing::ValuesIn(ruleCases), [](const auto& info) {
    std::string name = info.param.name;
    for (auto& character : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(character)))
            character = '_';
    }
    return name;
});

TEST_F(CollisionRulesApi, RulesChangedBetweenCallsApplyToTouchingBodies)
{
    // The contact has to exist first, or the checks below would not show that a rule can end one.
    ASSERT_TRUE(TouchInNextCall());

    PhysicsBodyAddCollisionIgnore(world, second, first);
    EXPECT_FALSE(TouchInNextCall());
    PhysicsBodyRemoveCollisionIgnore(world, second, first);
    EXPECT_TRUE(TouchInNextCall());
    // The ignored call in between ended the contact, so its return is reported as a new one.
    EXPECT_TRUE(records[0].justStarted);

    PhysicsBodySetCollisionEnabledState(world, first, false);
    EXPECT_FALSE(TouchInNextCall());
    PhysicsBodySetCollisionEnabledState(world, first, true);
    EXPECT_TRUE(TouchInNextCall());

    PhysicsBodyAddCollisionFilter(world, second, &RememberAndReject);
    EXPECT_FALSE(TouchInNextCall());
    PhysicsBodyDisableCollisionFilter(world, second);
    EXPECT_TRUE(TouchInNextCall());
}

TEST_F(CollisionRulesApi, FilterIsGivenBothBodiesAndTheFixedRecordValues)
{
    PhysicsBodySetUserData(first, "12345678", 8);
    PhysicsBodySetUserData(second, "abc", 3);
    // A length of zero clears the data: the "abc" stored just before must reach the filter as
    // eight zero bytes.
    PhysicsBodySetUserData(second, "abc", 0);
    PhysicsBodyAddCollisionFilter(world, first, &RememberAndReject);

    EXPECT_FALSE(TouchInNextCall());

    std::lock_guard lock(filterMutex);
    // One pair in one step asks the filter once. The assertion also guards the element access that
    // follows.
    ASSERT_EQ(filterCalls.size(), 1u);
    const PhysicsCollision& call = filterCalls[0];
    const uint8_t zeros[8] = {};
    EXPECT_EQ(call.firstBody, first);
    EXPECT_EQ(call.secondBody, second);
    EXPECT_EQ(std::memcmp(call.firstUserData, "12345678", 8), 0);
    EXPECT_EQ(std::memcmp(call.secondUserData, zeros, 8), 0);
    EXPECT_EQ(call.firstSubShapeIndex, 0xFFFFFFFFu);
    EXPECT_EQ(call.secondSubShapeIndex, 0xFFFFFFFFu);
    // The boxes really overlap by 0.05, but the filter is given this constant instead of a
    // measured depth.
    EXPECT_EQ(call.penetrationAmount, -1.0f);
    EXPECT_TRUE(call.justStarted);
}

TEST_F(CollisionRulesApi, DisabledBodyCallsNoFilter)
{
    // This filter would accept the pair, so only the disabled state can prevent the touch, and the
    // empty list shows that the filter was not even asked.
    PhysicsBodyAddCollisionFilter(world, second, &Remember);
    PhysicsBodySetCollisionEnabledState(world, first, false);

    EXPECT_FALSE(TouchInNextCall());
    EXPECT_TRUE(filterCalls.empty());
}
