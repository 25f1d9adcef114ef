// The world's closest-hit ray query, which no export calls.
#include "WorldInternalSupport.h"

#include <gtest/gtest.h>

using namespace WorldTest;

namespace {
// Casts rays through a world holding two boxes and checks which body is hit, at what fraction and
// where.
class ClosestRayHit : public ::testing::Test, public WorldFixture
{
};
} // namespace

TEST_F(ClosestRayHit, ReportsTheNearestBodyAndWhereTheRayMeetsIt)
{
    const auto near = world->CreateStaticBody(box.Shape(), JPH::DVec3(5, 0, 0), JPH::Quat::sIdentity(), true);
    const auto far = world->CreateStaticBody(box.Shape(), JPH::DVec3(10, 0, 0), JPH::Quat::sIdentity(), true);

    const auto hit = world->CastRay(JPH::DVec3(0, 0, 0), JPH::Vec3(20, 0, 0));
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.body, near->id);
    // The box at x = 5 has its near face at 4.5, and the fraction is taken over the whole 20-unit
    // ray: 4.5 / 20 = 0.225.
    EXPECT_NEAR(hit.fraction, 4.5f / 20, 1e-5f);
    // IsClose takes a squared distance, so 1e-8 allows an error of 1e-4.
    EXPECT_TRUE(hit.hitPosition.IsClose(JPH::Vec3(4.5f, 0, 0), 1e-8f));

    const auto fromBehind = world->CastRay(JPH::DVec3(20, 0, 0), JPH::Vec3(-20, 0, 0));
    ASSERT_TRUE(fromBehind.hit);
    EXPECT_EQ(fromBehind.body, far->id);

    const auto endingOnTheFace = world->CastRay(JPH::DVec3(0, 0, 0), JPH::Vec3(4.5f, 0, 0));
    EXPECT_TRUE(endingOnTheFace.hit) << "a hit at fraction 1 counts";
    EXPECT_FALSE(world->CastRay(JPH::DVec3(0, 3, 0), JPH::Vec3(20, 0, 0)).hit);
}
