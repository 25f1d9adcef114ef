#include "engine/Math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace JPH;

TEST(shapes_Math, InverseOfATransformUndoesIt)
{
    const Mat44 transform = Mat44::sRotationTranslation(Quat::sRotation(Vec3(0, 0.6f, 0.8f), 1.2f), Vec3(1, -2, 3)) *
        Mat44::sScale(Vec3(2, 3, 4));
    const Mat44 product = transform * transform.Inversed();
    EXPECT_TRUE(product.IsClose(Mat44::sIdentity(), 1.0e-10f));
    EXPECT_TRUE((transform.Inversed3x3().Multiply3x3(transform)).IsClose(Mat44::sIdentity(), 1.0e-10f));
}

TEST(shapes_Math, SingularInverseGivesNaN)
{
    Mat44 zeroInertia = Mat44::sZero();
    zeroInertia(3, 3) = 1.0f;
    EXPECT_TRUE(std::isnan(zeroInertia.Inversed()(0, 0)));
}

TEST(shapes_Math, QuaternionAndMatrixAgree)
{
    const Quat rotations[] = {Quat::sIdentity(), Quat::sRotation(Vec3::sAxisX(), 3.0f),
        Quat::sRotation(Vec3(1, 2, 3).Normalized(), -2.5f), Quat::sRotation(Vec3::sAxisZ(), 3.14159f)};
    const Vec3 v(0.3f, -1.5f, 2.0f);
    for (const Quat& q : rotations)
    {
        const Mat44 m = Mat44::sRotation(q);
        EXPECT_TRUE((q * v).IsClose(m.Multiply3x3(v), 1.0e-10f));
        const Quat back = m.GetQuaternion().Normalized();
        EXPECT_TRUE(back.IsClose(q, 1.0e-10f) || back.IsClose(-q, 1.0e-10f));
        EXPECT_TRUE((q.Conjugated() * (q * v)).IsClose(v, 1.0e-10f));
    }
}

TEST(shapes_Math, AxisAngleOfARotation)
{
    Vec3 axis;
    float angle;
    Quat::sRotation(Vec3(0, 1, 0), 1.0f).GetAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 1.0f, 1.0e-5f);
    EXPECT_TRUE(axis.IsClose(Vec3(0, 1, 0), 1.0e-10f));
    Quat::sIdentity().GetAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vec3::sZero());
}

} // namespace

TEST(shapes_Math, ArcsineAndArccosineFollowTheLibraryWithinFloatPrecision)
{
    for (int i = -1000; i <= 1000; ++i)
    {
        const float x = float(i) / 1000.0f;
        EXPECT_NEAR(JPH::ASin(x), std::asin(x), 4e-7f) << x;
        EXPECT_NEAR(JPH::ACos(x), std::acos(x), 4e-7f) << x;
    }
    EXPECT_EQ(JPH::ASin(2.0f), JPH::ASin(1.0f)) << "inputs are clamped to [-1, 1]";
    EXPECT_EQ(JPH::ACos(1.0f), 0.0f);
}
