// Body operations that the exports cannot reach with every value: a body whose y is not a
// number (the exports refuse such positions) stays as it is under the y = 0 fix.
#include "WorldInternalSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace WorldTest;

namespace {
class BodyOperations : public ::testing::Test, public WorldFixture
{
};
} // namespace

TEST_F(BodyOperations, FixBodyYCoordinateToZeroLeavesANotANumberYAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BodyPointer body =
        world->CreateMovingBody(box.Shape(), JPH::DVec3(3.0, nan, -2.0), JPH::Quat::sIdentity(), false);
    ASSERT_TRUE(body);

    EXPECT_FALSE(world->FixBodyYCoordinateToZero(body->id));
    EXPECT_TRUE(std::isnan(PositionOf(*body).GetY()));
    EXPECT_EQ(PositionOf(*body).GetX(), 3.0);
}
