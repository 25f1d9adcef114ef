// The layer mapping and both collision tables, including invalid layers.
#include "world/CollisionLayers.h"

#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Quilex::Physics;
using WorldTest::LogCapture;

namespace {
// Rows and columns in layer order: Static, Moving, CollideWithStaticOnly, Sensor,
// CollideWithStaticAndMoving.
constexpr bool ObjectVersusBroadPhase[5][5] = {
    {false, true, false, false, true},
    {true, true, false, true, true},
    {true, false, false, false, false},
    {false, true, false, false, false},
    {true, true, false, false, false},
};

// Differs from the broad-phase table in one cell, Static against CollideWithStaticOnly: true here,
// false there. This table has to be symmetric; the broad-phase one is not, as it pairs those two
// only in the CollideWithStaticOnly row.
constexpr bool ObjectVersusObject[5][5] = {
    {false, true, true, false, true},
    {true, true, false, true, true},
    {true, false, false, false, false},
    {false, true, false, false, false},
    {true, true, false, false, false},
};
} // namespace

TEST(CollisionLayers, EachObjectLayerHasTheBroadPhaseLayerOfItsNumber)
{
    const BroadPhaseLayerInterface layers;
    EXPECT_EQ(layers.GetNumBroadPhaseLayers(), 5u);
    for (JPH::ObjectLayer layer = 0; layer < 5; ++layer)
        EXPECT_EQ(layers.GetBroadPhaseLayer(layer).GetValue(), layer);
}

TEST(CollisionLayers, MissingBroadPhaseLayerIsFatal)
{
    const BroadPhaseLayerInterface layers;
    // EXPECT_DEATH runs its block in a child process, so the library setup and the callback do not
    // reach other tests. The expected text is matched against that process's stderr, which is why
    // the callback prints there.
    EXPECT_DEATH(
        {
            InitQuilexLibrary();
            SetLogForwardingCallback([](const char* message, int32_t length, int8_t) {
                std::fprintf(stderr, "%.*s\n", static_cast<int>(length), message);
            });
            layers.GetBroadPhaseLayer(5);
        },
        "Attempt to get broadphase layer that doesn't exist");
}

TEST(CollisionLayers, ObjectAgainstBroadPhaseFollowsItsTable)
{
    const ObjectToBroadPhaseLayerFilter filter;
    for (JPH::ObjectLayer layer = 0; layer < 5; ++layer)
    {
        for (uint8_t broadPhase = 0; broadPhase < 5; ++broadPhase)
        {
            // The broad-phase number is streamed as int because a uint8_t would print as a
            // character.
            EXPECT_EQ(filter.ShouldCollide(layer, JPH::BroadPhaseLayer(broadPhase)),
                ObjectVersusBroadPhase[layer][broadPhase])
                << "object layer " << layer << ", broad-phase layer " << int(broadPhase);
        }
    }
}

TEST(CollisionLayers, ObjectPairsFollowTheirSymmetricTable)
{
    const ObjectLayerPairFilter filter;
    for (JPH::ObjectLayer first = 0; first < 5; ++first)
    {
        for (JPH::ObjectLayer second = 0; second < 5; ++second)
        {
            EXPECT_EQ(filter.ShouldCollide(first, second), ObjectVersusObject[first][second])
                << first << " against " << second;
            // Either body of a pair may be passed first, so the answer must not depend on the
            // order.
            EXPECT_EQ(filter.ShouldCollide(first, second), filter.ShouldCollide(second, first));
        }
    }
}

TEST(CollisionLayers, InvalidLayersAreRefused)
{
    LogCapture log;
    const ObjectToBroadPhaseLayerFilter broadPhaseFilter;
    const ObjectLayerPairFilter pairFilter;

    // Valid layers are 0 to 4, so 5 is the first number past the end.
    EXPECT_FALSE(pairFilter.ShouldCollide(5, 1));
    EXPECT_EQ(log.Count("Invalid object layer checked for collision"), 1);
    EXPECT_FALSE(pairFilter.ShouldCollide(1, 5));
    EXPECT_FALSE(pairFilter.ShouldCollide(1, 0xffff));
    EXPECT_EQ(log.CountAtLevel(3), 1) << "a bad second layer is refused silently";

    EXPECT_FALSE(broadPhaseFilter.ShouldCollide(7, JPH::BroadPhaseLayer(1)));
    EXPECT_EQ(log.Count("Invalid object layer checked for collision against broadphase layers"), 1);
    EXPECT_FALSE(broadPhaseFilter.ShouldCollide(1, JPH::BroadPhaseLayer(5)));
    // One error came from the pair filter and one from object layer 7, so a total of 2 shows that
    // broad-phase layer 5 is refused without a message.
    EXPECT_EQ(log.CountAtLevel(3), 2);
}
