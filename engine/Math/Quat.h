#pragma once

#include "engine/Math/Vec3.h"
#include "engine/Math/Vec4.h"

#include <cfloat>

namespace JPH {

/// Rotation quaternion (x, y, z, w) with w the real part. Nothing is normalised implicitly:
/// a quaternion is kept as it was given.
class Quat
{
public:
    /// All zero: not a rotation until set; use sIdentity for no rotation.
    Quat() = default;
    /// From components, imaginary part first, w (real part) last.
    constexpr Quat(float inX, float inY, float inZ, float inW) : mX(inX), mY(inY), mZ(inZ), mW(inW) {}
    /// From a four-vector laid out as (x, y, z, w).
    explicit constexpr Quat(Vec4 inV) : mX(inV.GetX()), mY(inV.GetY()), mZ(inV.GetZ()), mW(inV.GetW()) {}

    /// No rotation.
    static constexpr Quat sIdentity() { return Quat(0.0f, 0.0f, 0.0f, 1.0f); }
    /// All components zero (not a rotation).
    static constexpr Quat sZero() { return Quat(0.0f, 0.0f, 0.0f, 0.0f); }
    /// Rotation of inAngle radians about the normalised inAxis.
    static Quat sRotation(Vec3 inAxis, float inAngle);
    /// Shortest rotation that turns inFrom into inTo (neither needs to be normalised).
    static Quat sFromTo(Vec3 inFrom, Vec3 inTo);

    /// The components; w is the real part.
    constexpr float GetX() const { return mX; }
    constexpr float GetY() const { return mY; }
    constexpr float GetZ() const { return mZ; }
    constexpr float GetW() const { return mW; }
    /// The imaginary (vector) part.
    constexpr Vec3 GetXYZ() const { return Vec3(mX, mY, mZ); }
    /// All four components as (x, y, z, w).
    constexpr Vec4 GetXYZW() const { return Vec4(mX, mY, mZ, mW); }
    /// Component setters; nothing is renormalised.
    void SetX(float inX) { mX = inX; }
    void SetY(float inY) { mY = inY; }
    void SetZ(float inZ) { mZ = inZ; }
    void SetW(float inW) { mW = inW; }

    /// Hamilton product: (this * inRhs) rotates by inRhs first, then by this.
    constexpr Quat operator*(Quat inRhs) const
    {
        return Quat(mW * inRhs.mX + mX * inRhs.mW + mY * inRhs.mZ - mZ * inRhs.mY,
            mW * inRhs.mY - mX * inRhs.mZ + mY * inRhs.mW + mZ * inRhs.mX,
            mW * inRhs.mZ + mX * inRhs.mY - mY * inRhs.mX + mZ * inRhs.mW,
            mW * inRhs.mW - mX * inRhs.mX - mY * inRhs.mY - mZ * inRhs.mZ);
    }
    /// Rotates a vector (the quaternion is taken to be normalised).
    constexpr Vec3 operator*(Vec3 inV) const
    {
        const Vec3 axis = GetXYZ();
        const Vec3 t = 2.0f * axis.Cross(inV);
        return inV + mW * t + axis.Cross(t);
    }
    /// Every component times inS.
    constexpr Quat operator*(float inS) const { return Quat(mX * inS, mY * inS, mZ * inS, mW * inS); }
    /// Every component divided by inS.
    constexpr Quat operator/(float inS) const { return Quat(mX / inS, mY / inS, mZ / inS, mW / inS); }
    /// Component-wise sum.
    constexpr Quat operator+(Quat inQ) const { return Quat(mX + inQ.mX, mY + inQ.mY, mZ + inQ.mZ, mW + inQ.mW); }
    /// Component-wise difference.
    constexpr Quat operator-(Quat inQ) const { return Quat(mX - inQ.mX, mY - inQ.mY, mZ - inQ.mZ, mW - inQ.mW); }
    /// All components negated: the same rotation, other hemisphere.
    constexpr Quat operator-() const { return Quat(-mX, -mY, -mZ, -mW); }
    /// Every component times inS.
    friend constexpr Quat operator*(float inS, Quat inQ) { return inQ * inS; }
    /// this = this * inRhs: applies inRhs before the current rotation.
    Quat& operator*=(Quat inRhs) { return *this = *this * inRhs; }
    /// Exact comparison of the components; q and -q compare unequal.
    constexpr bool operator==(Quat inQ) const { return mX == inQ.mX && mY == inQ.mY && mZ == inQ.mZ && mW == inQ.mW; }
    /// True when any component differs exactly.
    constexpr bool operator!=(Quat inQ) const { return !(*this == inQ); }

    /// Four-component dot product; its magnitude is the cosine of half the angle between
    /// two unit rotations.
    constexpr float Dot(Quat inQ) const { return mX * inQ.mX + mY * inQ.mY + mZ * inQ.mZ + mW * inQ.mW; }
    /// Squared norm; 1 for a rotation.
    constexpr float LengthSq() const { return Dot(*this); }
    /// Norm.
    float Length() const { return std::sqrt(LengthSq()); }
    /// Unit quaternion of the same rotation; NaN for the zero quaternion and for non-finite
    /// components. Components whose squares overflow or underflow a float are scaled by the
    /// largest one first, so any finite non-zero quaternion gives a unit one.
    Quat Normalized() const
    {
        const float lengthSq = LengthSq();
        return lengthSq >= FLT_MIN && lengthSq <= FLT_MAX ? *this / std::sqrt(lengthSq) : NormalizedByLargest();
    }
    /// Imaginary part negated: the inverse rotation of a unit quaternion.
    constexpr Quat Conjugated() const { return Quat(-mX, -mY, -mZ, mW); }
    /// Multiplicative inverse, also for quaternions that are not normalised.
    constexpr Quat Inversed() const { return Conjugated() / LengthSq(); }
    /// Rotates a vector by the inverse rotation (the quaternion is taken to be normalised).
    constexpr Vec3 InverseRotate(Vec3 inV) const { return Conjugated() * inV; }
    /// The same rotation with w >= 0.
    constexpr Quat EnsureWPositive() const { return mW < 0.0f ? -*this : *this; }

    /// True when any component is NaN.
    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ) || std::isnan(mW); }
    /// True when the squared norm is within inTolerance of 1.
    bool IsNormalized(float inTolerance = 1.0e-5f) const { return std::fabs(LengthSq() - 1.0f) <= inTolerance; }
    /// True when the squared component distance is at most inMaxDistSq; q and -q are not
    /// close.
    bool IsClose(Quat inQ, float inMaxDistSq = 1.0e-12f) const { return (*this - inQ).LengthSq() <= inMaxDistSq; }

    /// Axis and angle of the rotation (normalised quaternion). The identity gives axis
    /// (0, 0, 0) and angle 0; the angle lies in [0, pi].
    void GetAxisAngle(Vec3& outAxis, float& outAngle) const;
    /// Angle of the rotation about inAxis (normalised), in [-pi, pi].
    float GetRotationAngle(Vec3 inAxis) const;

private:
    /// Normalized for squared lengths outside the float range: divides by the largest
    /// component's magnitude before the length is taken.
    Quat NormalizedByLargest() const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 0.0f;
};

} // namespace JPH
