#pragma once

#include "engine/Math/Float3.h"
#include "engine/Math/MathTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JPH {

// Three single-precision components: directions, velocities, offsets and extents
// relative to a body. Plain scalar code; the compiler vectorises it.
class Vec3
{
public:
    Vec3() = default;
    constexpr Vec3(float inX, float inY, float inZ) : mX(inX), mY(inY), mZ(inZ) {}
    explicit constexpr Vec3(const Float3& inV) : mX(inV.x), mY(inV.y), mZ(inV.z) {}

    static constexpr Vec3 sZero() { return Vec3(0.0f, 0.0f, 0.0f); }
    static constexpr Vec3 sReplicate(float inV) { return Vec3(inV, inV, inV); }
    static constexpr Vec3 sOne() { return sReplicate(1.0f); }
    static Vec3 sNaN() { return sReplicate(std::numeric_limits<float>::quiet_NaN()); }
    static constexpr Vec3 sAxisX() { return Vec3(1.0f, 0.0f, 0.0f); }
    static constexpr Vec3 sAxisY() { return Vec3(0.0f, 1.0f, 0.0f); }
    static constexpr Vec3 sAxisZ() { return Vec3(0.0f, 0.0f, 1.0f); }
    static Vec3 sMin(Vec3 inA, Vec3 inB)
    {
        return Vec3(std::min(inA.mX, inB.mX), std::min(inA.mY, inB.mY), std::min(inA.mZ, inB.mZ));
    }
    static Vec3 sMax(Vec3 inA, Vec3 inB)
    {
        return Vec3(std::max(inA.mX, inB.mX), std::max(inA.mY, inB.mY), std::max(inA.mZ, inB.mZ));
    }

    constexpr float GetX() const { return mX; }
    constexpr float GetY() const { return mY; }
    constexpr float GetZ() const { return mZ; }
    void SetX(float inX) { mX = inX; }
    void SetY(float inY) { mY = inY; }
    void SetZ(float inZ) { mZ = inZ; }
    float operator[](uint inIndex) const { return (&mX)[inIndex]; }
    float& operator[](uint inIndex) { return (&mX)[inIndex]; }

    constexpr Vec3 operator+(Vec3 inV) const { return Vec3(mX + inV.mX, mY + inV.mY, mZ + inV.mZ); }
    constexpr Vec3 operator-(Vec3 inV) const { return Vec3(mX - inV.mX, mY - inV.mY, mZ - inV.mZ); }
    constexpr Vec3 operator*(Vec3 inV) const { return Vec3(mX * inV.mX, mY * inV.mY, mZ * inV.mZ); }
    constexpr Vec3 operator/(Vec3 inV) const { return Vec3(mX / inV.mX, mY / inV.mY, mZ / inV.mZ); }
    constexpr Vec3 operator*(float inS) const { return Vec3(mX * inS, mY * inS, mZ * inS); }
    constexpr Vec3 operator/(float inS) const { return Vec3(mX / inS, mY / inS, mZ / inS); }
    constexpr Vec3 operator-() const { return Vec3(-mX, -mY, -mZ); }
    friend constexpr Vec3 operator*(float inS, Vec3 inV) { return inV * inS; }
    Vec3& operator+=(Vec3 inV) { return *this = *this + inV; }
    Vec3& operator-=(Vec3 inV) { return *this = *this - inV; }
    Vec3& operator*=(Vec3 inV) { return *this = *this * inV; }
    Vec3& operator*=(float inS) { return *this = *this * inS; }
    Vec3& operator/=(float inS) { return *this = *this / inS; }
    constexpr bool operator==(Vec3 inV) const { return mX == inV.mX && mY == inV.mY && mZ == inV.mZ; }
    constexpr bool operator!=(Vec3 inV) const { return !(*this == inV); }

    constexpr float Dot(Vec3 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ; }
    constexpr Vec3 Cross(Vec3 inV) const
    {
        return Vec3(mY * inV.mZ - mZ * inV.mY, mZ * inV.mX - mX * inV.mZ, mX * inV.mY - mY * inV.mX);
    }
    constexpr float LengthSq() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSq()); }
    Vec3 Normalized() const { return *this / Length(); }
    Vec3 Abs() const { return Vec3(std::fabs(mX), std::fabs(mY), std::fabs(mZ)); }
    float ReduceMin() const { return std::min({mX, mY, mZ}); }

    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ); }
    bool IsFinite() const { return std::isfinite(mX) && std::isfinite(mY) && std::isfinite(mZ); }
    bool IsClose(Vec3 inV, float inMaxDistSq = 1.0e-12f) const { return (inV - *this).LengthSq() <= inMaxDistSq; }
    bool IsNearZero(float inMaxDistSq = 1.0e-12f) const { return LengthSq() <= inMaxDistSq; }
    bool IsNormalized(float inTolerance = 1.0e-6f) const { return std::fabs(LengthSq() - 1.0f) <= inTolerance; }

    // Some unit vector perpendicular to this one (which must be normalised).
    Vec3 GetNormalizedPerpendicular() const;

private:
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};

} // namespace JPH
