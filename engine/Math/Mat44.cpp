#include "engine/Math/Mat44.h"

namespace JPH {

Mat44 Mat44::sRotation(Quat inQ)
{
    // Each column is the image of an axis. A quarter turn about z has z = w = 0.7071, so the first
    // column becomes (0, 1, 0): x turns into y. The formula holds for unit length only.
    const float x = inQ.GetX(), y = inQ.GetY(), z = inQ.GetZ(), w = inQ.GetW();
    return Mat44(Vec4(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 0),
        Vec4(2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x, 0),
        Vec4(2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0), Vec4(0, 0, 0, 1));
}

Mat44 Mat44::operator*(const Mat44& inM) const
{
    Mat44 result;
    // A column of the product is this matrix applied to the same column of inM.
    for (uint c = 0; c < 4; ++c)
        result.mCol[c] = *this * inM.mCol[c];
    return result;
}

Mat44 Mat44::Multiply3x3(const Mat44& inM) const
{
    Mat44 result = sIdentity();
    for (uint c = 0; c < 3; ++c)
        result.mCol[c] = Vec4(Multiply3x3(inM.GetColumn3(c)), 0.0f);
    return result;
}

bool Mat44::IsClose(const Mat44& inM, float inMaxDistSq) const
{
    for (uint c = 0; c < 4; ++c)
    {
        // The squared tolerance applies to each column on its own, not to the sum over the matrix.
        const Vec4 d = mCol[c] - inM.mCol[c];
        if (d.Dot(d) > inMaxDistSq)
            return false;
    }
    return true;
}

Mat44 Mat44::Transposed() const
{
    Mat44 result;
    for (uint r = 0; r < 4; ++r)
        for (uint c = 0; c < 4; ++c)
            result(r, c) = (*this)(c, r);
    return result;
}

Mat44 Mat44::Transposed3x3() const
{
    Mat44 result = sIdentity();
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            result(r, c) = (*this)(c, r);
    return result;
}

Mat44 Mat44::Inversed() const
{
    // Cofactors by 2x2 sub-determinants of the upper and lower row pairs.
    const Mat44& m = *this;
    // The s terms use rows 0 and 1, the c terms rows 2 and 3; indices 0 to 5 stand for the column
    // pairs 01, 02, 03, 12, 13 and 23.
    const float s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
    const float s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
    const float s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
    const float s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
    const float s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
    const float s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
    const float c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
    const float c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
    const float c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
    const float c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
    const float c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
    const float c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);

    // Each s term meets the c term of the two remaining columns, so the paired indices add up to
    // 5.
    const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    const float reciprocal = 1.0f / determinant;

    Mat44 adjugate;
    adjugate(0, 0) = m(1, 1) * c5 - m(1, 2) * c4 + m(1, 3) * c3;
    adjugate(0, 1) = -m(0, 1) * c5 + m(0, 2) * c4 - m(0, 3) * c3;
    adjugate(0, 2) = m(3, 1) * s5 - m(3, 2) * s4 + m(3, 3) * s3;
    adjugate(0, 3) = -m(2, 1) * s5 + m(2, 2) * s4 - m(2, 3) * s3;
    adjugate(1, 0) = -m(1, 0) * c5 + m(1, 2) * c2 - m(1, 3) * c1;
    adjugate(1, 1) = m(0, 0) * c5 - m(0, 2) * c2 + m(0, 3) * c1;
    adjugate(1, 2) = -m(3, 0) * s5 + m(3, 2) * s2 - m(3, 3) * s1;
    adjugate(1, 3) = m(2, 0) * s5 - m(2, 2) * s2 + m(2, 3) * s1;
    adjugate(2, 0) = m(1, 0) * c4 - m(1, 1) * c2 + m(1, 3) * c0;
    adjugate(2, 1) = -m(0, 0) * c4 + m(0, 1) * c2 - m(0, 3) * c0;
    adjugate(2, 2) = m(3, 0) * s4 - m(3, 1) * s2 + m(3, 3) * s0;
    adjugate(2, 3) = -m(2, 0) * s4 + m(2, 1) * s2 - m(2, 3) * s0;
    adjugate(3, 0) = -m(1, 0) * c3 + m(1, 1) * c1 - m(1, 2) * c0;
    adjugate(3, 1) = m(0, 0) * c3 - m(0, 1) * c1 + m(0, 2) * c0;
    adjugate(3, 2) = -m(3, 0) * s3 + m(3, 1) * s1 - m(3, 2) * s0;
    adjugate(3, 3) = m(2, 0) * s3 - m(2, 1) * s1 + m(2, 2) * s0;
    return adjugate * reciprocal;
}

float Mat44::GetDeterminant3x3() const { return GetAxisX().Dot(GetAxisY().Cross(GetAxisZ())); }

Mat44 Mat44::Inversed3x3() const
{
    // Rows of the inverse are the cross products of the columns over the determinant.
    const Vec3 x = GetAxisX(), y = GetAxisY(), z = GetAxisZ();
    const float reciprocal = 1.0f / GetDeterminant3x3();
    // The constructor takes columns, so the transpose is what turns the cross products into rows.
    // For a scale of (2, 3, 4), y x z is (12, 0, 0), and 12 / 24 gives the expected 0.5.
    return Mat44(Vec4(y.Cross(z) * reciprocal, 0.0f), Vec4(z.Cross(x) * reciprocal, 0.0f),
        Vec4(x.Cross(y) * reciprocal, 0.0f), Vec4(0, 0, 0, 1))
        .Transposed3x3();
}

Mat44 Mat44::InversedRotationTranslation() const
{
    Mat44 result = Transposed3x3();
    // Solving p = R * v + t for v gives transposed(R) * p - transposed(R) * t, and result already
    // holds the transposed R. Scale in the block would break this.
    result.SetTranslation(-result.Multiply3x3(GetTranslation()));
    return result;
}

Quat Mat44::GetQuaternion() const
{
    const Mat44& a = *this;
    const float trace = (a(0, 0) + a(1, 1)) + a(2, 2);
    if (trace >= 0.0f)
    {
        // For a rotation s is 2w, so 0.5 * s is w and k is 1 / (4w). The identity has trace 3,
        // hence s = 2 and w = 1.
        const float s = std::sqrt(trace + 1.0f);
        const float k = 0.5f / s;
        return Quat((a(2, 1) - a(1, 2)) * k, (a(0, 2) - a(2, 0)) * k, (a(1, 0) - a(0, 1)) * k, 0.5f * s);
    }
    // With a negative trace w can be close to 0 and unfit to divide by, so the largest diagonal
    // element picks the component to start from. A half turn about x has the diagonal (1, -1, -1),
    // which gives s = 2 and x = 1.
    uint i = 0;
    if (a(1, 1) > a(0, 0))
        i = 1;
    if (a(2, 2) > a(i, i))
        i = 2;
    if (i == 0)
    {
        const float s = std::sqrt(a(0, 0) - (a(1, 1) + a(2, 2)) + 1.0f);
        const float k = 0.5f / s;
        return Quat(0.5f * s, (a(0, 1) + a(1, 0)) * k, (a(0, 2) + a(2, 0)) * k, (a(2, 1) - a(1, 2)) * k);
    }
    if (i == 1)
    {
        const float s = std::sqrt(a(1, 1) - (a(2, 2) + a(0, 0)) + 1.0f);
        const float k = 0.5f / s;
        return Quat((a(0, 1) + a(1, 0)) * k, 0.5f * s, (a(1, 2) + a(2, 1)) * k, (a(0, 2) - a(2, 0)) * k);
    }
    const float s = std::sqrt(a(2, 2) - (a(0, 0) + a(1, 1)) + 1.0f);
    const float k = 0.5f / s;
    return Quat((a(0, 2) + a(2, 0)) * k, (a(1, 2) + a(2, 1)) * k, 0.5f * s, (a(1, 0) - a(0, 1)) * k);
}

Mat44 Mat44::PreScaled(Vec3 inScale) const
{
    // Scaling happens before the rotation, so the translation column stays as it is.
    return Mat44(mCol[0] * inScale.GetX(), mCol[1] * inScale.GetY(), mCol[2] * inScale.GetZ(), mCol[3]);
}

Mat44 Mat44::PostTranslated(Vec3 inT) const
{
    Mat44 result = *this;
    // The offset is in the target space and is added directly.
    result.SetTranslation(GetTranslation() + inT);
    return result;
}

Mat44 Mat44::PreTranslated(Vec3 inT) const
{
    Mat44 result = *this;
    // The offset is in the matrix's own space, so the 3x3 block has to turn it first.
    result.SetTranslation(GetTranslation() + Multiply3x3(inT));
    return result;
}

} // namespace JPH
