/*
 * Checks matrices, quaternions and the inverse trigonometric functions against identities and the
 * standard library. Most tests compute a result along two routes and compare them within a
 * tolerance, while exact comparisons are kept for results that must match to the last bit.
 * Singular and extreme inputs have defined outcomes here too, such as NaN for a matrix without an
 * inverse.
 */
#include "engine/Math/Math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

using namespace JPH;

TEST(shapes_Math, InverseOfATransformUndoesIt)
{
    // The unequal scale makes the upper 3x3 part more than a rotation, so transposing it would not
    // invert it. The axis already has length 1, as 0.36 + 0.64 = 1.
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
    // The determinant is zero, so this entry comes from 0 divided by 0. Callers can recognise a
    // singular matrix by the NaN.
    EXPECT_TRUE(std::isnan(zeroInertia.Inversed()(0, 0)));
}

TEST(shapes_Math, QuaternionAndMatrixAgree)
{
    // The angles 3.0 and 3.14159 bring w close to zero, where a conversion from a matrix that
    // divides by w would lose its precision.
    const Quat rotations[] = {Quat::sIdentity(), Quat::sRotation(Vec3::sAxisX(), 3.0f),
        Quat::sRotation(Vec3(1, 2, 3).Normalized(), -2.5f), Quat::sRotation(Vec3::sAxisZ(), 3.14159f)};
    const Vec3 v(0.3f, -1.5f, 2.0f);
    for (const Quat& q : rotations)
    {
        const Mat44 m = Mat44::sRotation(q);
        EXPECT_TRUE((q * v).IsClose(m.Multiply3x3(v), 1.0e-10f));
        const Quat back = m.GetQuaternion().Normalized();
        // q and -q describe the same rotation, and the matrix does not keep the sign, so either
        // one is accepted.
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
    // A rotation by nothing has no axis. Both outputs still hold the previous result, so they must
    // be overwritten with zeros.
    Quat::sIdentity().GetAxisAngle(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vec3::sZero());
}

TEST(shapes_Math, NormalizingScalesQuaternionsOutsideTheFloatRange)
{
    struct Case
    {
        Quat given;
        Quat unit;
    };
    const float half = std::sqrt(0.5f);
    // Squaring leaves the float range in these cases: 1e20 squared is 1e40, above FLT_MAX, and
    // 3e-25 squared is 9e-50, which becomes 0. The components have to be scaled before the length
    // is taken. The fourth case is a 3-4-5 triangle, hence 0.6 and 0.8.
    const Case cases[] = {
        {Quat(1.0e20f, 0, 0, 1), Quat(1, 0, 0, 1.0e-20f)},
        {Quat(0, -1.0e30f, 0, 1), Quat(0, -1, 0, 1.0e-30f)},
        {Quat(FLT_MAX, FLT_MAX, 0, 0), Quat(half, half, 0, 0)},
        {Quat(0, 0, 3.0e-25f, 4.0e-25f), Quat(0, 0, 0.6f, 0.8f)},
        {Quat(1.0e-40f, 0, 0, 0), Quat(1, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        const Quat unit = c.given.Normalized();
        EXPECT_TRUE(unit.IsClose(c.unit, 1.0e-12f)) << unit.GetX() << " " << unit.GetY() << " " << unit.GetW();
        EXPECT_TRUE(unit.IsNormalized());
    }
    // Within the float range the quotient by the length is kept to the last bit.
    const Quat ordinary(0.1f, -2.0f, 0.3f, 0.7f);
    EXPECT_EQ(ordinary.Normalized(), ordinary / ordinary.Length());
    // No direction can be recovered from a zero, infinite or NaN quaternion, so the result is NaN
    // and not some arbitrary rotation.
    EXPECT_TRUE(Quat::sZero().Normalized().IsNaN());
    EXPECT_TRUE(Quat(INFINITY, 0, 0, 1).Normalized().IsNaN());
    EXPECT_TRUE(Quat(NAN, 0, 0, 1).Normalized().IsNaN());
}

} // namespace

TEST(shapes_Math, ArcsineAndArccosineFollowTheLibraryWithinFloatPrecision)
{
    // Covers 2001 evenly spaced inputs including both ends, where the slope of the two functions
    // grows without bound.
    for (int i = -1000; i <= 1000; ++i)
    {
        const float x = float(i) / 1000.0f;
        EXPECT_NEAR(JPH::ASin(x), std::asin(x), 4e-7f) << x;
        EXPECT_NEAR(JPH::ACos(x), std::acos(x), 4e-7f) << x;
    }
    EXPECT_EQ(JPH::ASin(2.0f), JPH::ASin(1.0f)) << "inputs are clamped to [-1, 1]";
    EXPECT_EQ(JPH::ACos(1.0f), 0.0f);
}
