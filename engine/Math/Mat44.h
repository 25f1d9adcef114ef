#pragma once

#include "engine/Math/Quat.h"
#include "engine/Math/Vec4.h"

namespace JPH {

// 4x4 single-precision matrix stored by columns; (row, column) element access. Used as
// rotation-translation transforms and, with its upper 3x3 block, as inertia tensors.
class Mat44
{
public:
    Mat44() = default;
    constexpr Mat44(Vec4 inC1, Vec4 inC2, Vec4 inC3, Vec4 inC4) : mCol{inC1, inC2, inC3, inC4} {}
    constexpr Mat44(Vec4 inC1, Vec4 inC2, Vec4 inC3, Vec3 inC4) : mCol{inC1, inC2, inC3, Vec4(inC4, 1.0f)} {}

    static constexpr Mat44 sZero() { return Mat44(Vec4::sZero(), Vec4::sZero(), Vec4::sZero(), Vec4::sZero()); }
    static constexpr Mat44 sIdentity()
    {
        return Mat44(Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));
    }
    // Rotation matrix of a normalised quaternion.
    static Mat44 sRotation(Quat inQ);
    static Mat44 sRotationTranslation(Quat inQ, Vec3 inT)
    {
        Mat44 m = sRotation(inQ);
        m.SetTranslation(inT);
        return m;
    }
    static constexpr Mat44 sScale(float inS) { return sScale(Vec3::sReplicate(inS)); }
    static constexpr Mat44 sScale(Vec3 inS)
    {
        return Mat44(Vec4(inS.GetX(), 0, 0, 0), Vec4(0, inS.GetY(), 0, 0), Vec4(0, 0, inS.GetZ(), 0), Vec4(0, 0, 0, 1));
    }

    float operator()(uint inRow, uint inColumn) const { return mCol[inColumn][inRow]; }
    float& operator()(uint inRow, uint inColumn) { return mCol[inColumn][inRow]; }

    constexpr Vec3 GetAxisX() const { return mCol[0].GetXYZ(); }
    constexpr Vec3 GetAxisY() const { return mCol[1].GetXYZ(); }
    constexpr Vec3 GetAxisZ() const { return mCol[2].GetXYZ(); }
    constexpr Vec3 GetTranslation() const { return mCol[3].GetXYZ(); }
    void SetTranslation(Vec3 inV) { mCol[3] = Vec4(inV, 1.0f); }
    Vec3 GetColumn3(uint inColumn) const { return mCol[inColumn].GetXYZ(); }
    Vec3 GetDiagonal3() const { return Vec3(mCol[0].GetX(), mCol[1].GetY(), mCol[2].GetZ()); }

    Mat44 operator*(const Mat44& inM) const;
    // Transforms a point: rotation and translation.
    Vec3 operator*(Vec3 inV) const { return Multiply3x3(inV) + GetTranslation(); }
    Vec4 operator*(Vec4 inV) const
    {
        return mCol[0] * inV.GetX() + mCol[1] * inV.GetY() + mCol[2] * inV.GetZ() + mCol[3] * inV.GetW();
    }
    constexpr Vec3 Multiply3x3(Vec3 inV) const
    {
        return GetAxisX() * inV.GetX() + GetAxisY() * inV.GetY() + GetAxisZ() * inV.GetZ();
    }
    constexpr Vec3 Multiply3x3Transposed(Vec3 inV) const
    {
        return Vec3(GetAxisX().Dot(inV), GetAxisY().Dot(inV), GetAxisZ().Dot(inV));
    }
    // Product of the upper 3x3 blocks; the result has no translation.
    Mat44 Multiply3x3(const Mat44& inM) const;
    Mat44 operator*(float inS) const { return Mat44(mCol[0] * inS, mCol[1] * inS, mCol[2] * inS, mCol[3] * inS); }
    friend Mat44 operator*(float inS, const Mat44& inM) { return inM * inS; }
    Mat44 operator+(const Mat44& inM) const
    {
        return Mat44(mCol[0] + inM.mCol[0], mCol[1] + inM.mCol[1], mCol[2] + inM.mCol[2], mCol[3] + inM.mCol[3]);
    }
    Mat44 operator-(const Mat44& inM) const
    {
        return Mat44(mCol[0] - inM.mCol[0], mCol[1] - inM.mCol[1], mCol[2] - inM.mCol[2], mCol[3] - inM.mCol[3]);
    }
    Mat44& operator+=(const Mat44& inM) { return *this = *this + inM; }
    bool operator==(const Mat44& inM) const
    {
        return mCol[0] == inM.mCol[0] && mCol[1] == inM.mCol[1] && mCol[2] == inM.mCol[2] && mCol[3] == inM.mCol[3];
    }
    bool IsClose(const Mat44& inM, float inMaxDistSq = 1.0e-12f) const;

    Mat44 Transposed() const;
    // Transpose of the upper 3x3 block; the rest is that of the identity.
    Mat44 Transposed3x3() const;
    // Inverse of the whole matrix: the adjugate times the reciprocal of the determinant,
    // with no check of the determinant (a singular matrix gives infinities and NaNs).
    Mat44 Inversed() const;
    // Inverse of the upper 3x3 block; the rest is that of the identity.
    Mat44 Inversed3x3() const;
    // Inverse of a rotation-translation matrix (orthonormal 3x3 block).
    Mat44 InversedRotationTranslation() const;
    float GetDeterminant3x3() const;

    // The upper 3x3 block with the translation removed.
    Mat44 GetRotation() const { return Mat44(mCol[0], mCol[1], mCol[2], Vec4(0, 0, 0, 1)); }
    // Quaternion of the upper 3x3 block taken as a rotation matrix (trace method); the
    // result is not normalised.
    Quat GetQuaternion() const;

    // this * scale (scales the columns) and translation * this.
    Mat44 PreScaled(Vec3 inScale) const;
    Mat44 PostTranslated(Vec3 inT) const;
    Mat44 PreTranslated(Vec3 inT) const;

private:
    Vec4 mCol[4];
};

} // namespace JPH
