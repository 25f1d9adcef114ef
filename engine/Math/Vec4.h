#pragma once

#include "engine/Math/Vec3.h"

namespace JPH {

/// Four single-precision components; the columns of Mat44.
class Vec4
{
public:
    /// The zero vector.
    Vec4() = default;
    /// From the four components.
    constexpr Vec4(float inX, float inY, float inZ, float inW) : mX(inX), mY(inY), mZ(inZ), mW(inW) {}
    /// A three-vector extended by w (1 for a point, 0 for a direction).
    constexpr Vec4(Vec3 inV, float inW) : mX(inV.GetX()), mY(inV.GetY()), mZ(inV.GetZ()), mW(inW) {}

    /// All components zero.
    static constexpr Vec4 sZero() { return Vec4(0.0f, 0.0f, 0.0f, 0.0f); }
    /// All four components inV.
    static constexpr Vec4 sReplicate(float inV) { return Vec4(inV, inV, inV, inV); }

    /// The components.
    constexpr float GetX() const { return mX; }
    constexpr float GetY() const { return mY; }
    constexpr float GetZ() const { return mZ; }
    constexpr float GetW() const { return mW; }
    /// Component setters.
    void SetX(float inX) { mX = inX; }
    void SetY(float inY) { mY = inY; }
    void SetZ(float inZ) { mZ = inZ; }
    void SetW(float inW) { mW = inW; }
    /// Component by index, 0 to 3 (x, y, z, w); no range check.
    float operator[](uint inIndex) const { return (&mX)[inIndex]; }
    /// Writable component by index, 0 to 3; no range check.
    float& operator[](uint inIndex) { return (&mX)[inIndex]; }
    /// The first three components, dropping w.
    constexpr Vec3 GetXYZ() const { return Vec3(mX, mY, mZ); }

    /// Component-wise sum.
    constexpr Vec4 operator+(Vec4 inV) const { return Vec4(mX + inV.mX, mY + inV.mY, mZ + inV.mZ, mW + inV.mW); }
    /// Component-wise difference.
    constexpr Vec4 operator-(Vec4 inV) const { return Vec4(mX - inV.mX, mY - inV.mY, mZ - inV.mZ, mW - inV.mW); }
    /// Each component times inS.
    constexpr Vec4 operator*(float inS) const { return Vec4(mX * inS, mY * inS, mZ * inS, mW * inS); }
    /// The opposite vector.
    constexpr Vec4 operator-() const { return Vec4(-mX, -mY, -mZ, -mW); }
    /// Each component times inS.
    friend constexpr Vec4 operator*(float inS, Vec4 inV) { return inV * inS; }
    /// Exact comparison of all components.
    constexpr bool operator==(Vec4 inV) const { return mX == inV.mX && mY == inV.mY && mZ == inV.mZ && mW == inV.mW; }
    /// Four-component dot product.
    constexpr float Dot(Vec4 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ + mW * inV.mW; }
    /// True when any component is NaN.
    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ) || std::isnan(mW); }

private:
    // The order of these four fields defines what each index means in operator[].
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 0.0f;
};

} // namespace JPH
