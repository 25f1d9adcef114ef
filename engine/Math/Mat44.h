#pragma once

#include "engine/Math/Quat.h"
#include "engine/Math/Vec4.h"

namespace JPH {

/// 4x4 single-precision matrix stored by columns; (row, column) element access. Used as
/// rotation-translation transforms and, with its upper 3x3 block, as inertia tensors.
class Mat44
{
public:
    /// The zero matrix (the columns start as zero vectors).
    Mat44() = default;
    /// From its four columns.
    constexpr Mat44(Vec4 inC1, Vec4 inC2, Vec4 inC3, Vec4 inC4) : mCol{inC1, inC2, inC3, inC4} {}
    /// From three columns and a translation (the fourth column with w = 1).
    constexpr Mat44(Vec4 inC1, Vec4 inC2, Vec4 inC3, Vec3 inC4) : mCol{inC1, inC2, inC3, Vec4(inC4, 1.0f)} {}

    /// All elements zero.
    static constexpr Mat44 sZero() { return Mat44(Vec4::sZero(), Vec4::sZero(), Vec4::sZero(), Vec4::sZero()); }
    /// The transform that changes nothing.
    static constexpr Mat44 sIdentity()
    {
        return Mat44(Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));
    }
    /// Rotation matrix of a normalised quaternion.
    static Mat44 sRotation(Quat inQ);
    /// Rotates by inQ (normalised), then translates by inT.
    static Mat44 sRotationTranslation(Quat inQ, Vec3 inT)
    {
        Mat44 m = sRotation(inQ);
        m.SetTranslation(inT);
        return m;
    }
    /// Uniform scale by inS.
    static constexpr Mat44 sScale(float inS) { return sScale(Vec3::sReplicate(inS)); }
    /// Scale by inS along each axis.
    static constexpr Mat44 sScale(Vec3 inS)
    {
        return Mat44(Vec4(inS.GetX(), 0, 0, 0), Vec4(0, inS.GetY(), 0, 0), Vec4(0, 0, inS.GetZ(), 0), Vec4(0, 0, 0, 1));
    }

    /// Element at a row and column, each 0 to 3; no range check.
    float operator()(uint inRow, uint inColumn) const { return mCol[inColumn][inRow]; }
    /// Writable element at a row and column, each 0 to 3.
    float& operator()(uint inRow, uint inColumn) { return mCol[inColumn][inRow]; }

    /// Where the transform takes the x axis (first column, without w).
    constexpr Vec3 GetAxisX() const { return mCol[0].GetXYZ(); }
    /// Where the transform takes the y axis (second column, without w).
    constexpr Vec3 GetAxisY() const { return mCol[1].GetXYZ(); }
    /// Where the transform takes the z axis (third column, without w).
    constexpr Vec3 GetAxisZ() const { return mCol[2].GetXYZ(); }
    /// Where the transform takes the origin (fourth column, without w).
    constexpr Vec3 GetTranslation() const { return mCol[3].GetXYZ(); }
    /// Replaces the fourth column by inV with w = 1.
    void SetTranslation(Vec3 inV) { mCol[3] = Vec4(inV, 1.0f); }
    /// Column 0 to 3 without its w element.
    Vec3 GetColumn3(uint inColumn) const { return mCol[inColumn].GetXYZ(); }
    /// The diagonal of the upper 3x3 block (principal moments of a diagonal inertia).
    Vec3 GetDiagonal3() const { return Vec3(mCol[0].GetX(), mCol[1].GetY(), mCol[2].GetZ()); }

    /// Matrix product: the transform that applies inM first, then this.
    Mat44 operator*(const Mat44& inM) const;
    /// Transforms a point: rotation and translation.
    Vec3 operator*(Vec3 inV) const { return Multiply3x3(inV) + GetTranslation(); }
    /// Full 4x4 product with a four-component vector.
    Vec4 operator*(Vec4 inV) const
    {
        return mCol[0] * inV.GetX() + mCol[1] * inV.GetY() + mCol[2] * inV.GetZ() + mCol[3] * inV.GetW();
    }
    /// Transforms a direction: rotation only, no translation.
    constexpr Vec3 Multiply3x3(Vec3 inV) const
    {
        return GetAxisX() * inV.GetX() + GetAxisY() * inV.GetY() + GetAxisZ() * inV.GetZ();
    }
    /// Transforms a direction by the transposed 3x3 block (the inverse rotation when
    /// orthonormal).
    constexpr Vec3 Multiply3x3Transposed(Vec3 inV) const
    {
        return Vec3(GetAxisX().Dot(inV), GetAxisY().Dot(inV), GetAxisZ().Dot(inV));
    }
    /// Product of the upper 3x3 blocks; the result has no translation.
    Mat44 Multiply3x3(const Mat44& inM) const;
    /// Every element times inS.
    Mat44 operator*(float inS) const { return Mat44(mCol[0] * inS, mCol[1] * inS, mCol[2] * inS, mCol[3] * inS); }
    /// Every element times inS.
    friend Mat44 operator*(float inS, const Mat44& inM) { return inM * inS; }
    /// Element-wise sum (for summing inertia tensors).
    Mat44 operator+(const Mat44& inM) const
    {
        return Mat44(mCol[0] + inM.mCol[0], mCol[1] + inM.mCol[1], mCol[2] + inM.mCol[2], mCol[3] + inM.mCol[3]);
    }
    /// Element-wise difference.
    Mat44 operator-(const Mat44& inM) const
    {
        return Mat44(mCol[0] - inM.mCol[0], mCol[1] - inM.mCol[1], mCol[2] - inM.mCol[2], mCol[3] - inM.mCol[3]);
    }
    /// Adds inM element-wise.
    Mat44& operator+=(const Mat44& inM) { return *this = *this + inM; }
    /// Exact comparison of all elements; IsClose allows for rounding.
    bool operator==(const Mat44& inM) const
    {
        return mCol[0] == inM.mCol[0] && mCol[1] == inM.mCol[1] && mCol[2] == inM.mCol[2] && mCol[3] == inM.mCol[3];
    }
    /// True when every column's squared distance to inM's is at most inMaxDistSq.
    bool IsClose(const Mat44& inM, float inMaxDistSq = 1.0e-12f) const;

    /// Rows and columns swapped, all four.
    Mat44 Transposed() const;
    /// Transpose of the upper 3x3 block; the rest is that of the identity.
    Mat44 Transposed3x3() const;
    /// Inverse of the whole matrix: the adjugate times the reciprocal of the determinant,
    /// with no check of the determinant (a singular matrix gives infinities and NaNs).
    Mat44 Inversed() const;
    /// Inverse of the upper 3x3 block; the rest is that of the identity.
    Mat44 Inversed3x3() const;
    /// Inverse of a rotation-translation matrix (orthonormal 3x3 block).
    Mat44 InversedRotationTranslation() const;
    /// Determinant of the upper 3x3 block; 1 for a rotation.
    float GetDeterminant3x3() const;

    /// The upper 3x3 block with the translation removed.
    Mat44 GetRotation() const { return Mat44(mCol[0], mCol[1], mCol[2], Vec4(0, 0, 0, 1)); }
    /// Quaternion of the upper 3x3 block taken as a rotation matrix (trace method); the
    /// result is not normalised.
    Quat GetQuaternion() const;

    /// this * scale(inScale): scales the columns, so the scale applies before the transform.
    Mat44 PreScaled(Vec3 inScale) const;
    /// translation(inT) * this: moves the result of the transform by inT.
    Mat44 PostTranslated(Vec3 inT) const;
    /// this * translation(inT): translates by inT before the transform.
    Mat44 PreTranslated(Vec3 inT) const;

private:
    Vec4 mCol[4];
};

} // namespace JPH
