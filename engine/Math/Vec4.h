/*
 * Extends a Vec3 by a W component that the caller supplies on construction. Arithmetic, Dot and
 * equality treat W like the other three, so adding two vectors with W = 1 gives W = 2. Going back
 * to a Vec3 through GetXYZ drops W.
 */
#pragma once

#include "engine/Math/Vec3.h"

namespace JPH {

// Four single-precision components; the columns of Mat44.
class Vec4
{
public:
    Vec4() = default;
    constexpr Vec4(float inX, float inY, float inZ, float inW) : mX(inX), mY(inY), mZ(inZ), mW(inW) {}
    constexpr Vec4(Vec3 inV, float inW) : mX(inV.GetX()), mY(inV.GetY()), mZ(inV.GetZ()), mW(inW) {}

    static constexpr Vec4 sZero() { return Vec4(0.0f, 0.0f, 0.0f, 0.0f); }
    static constexpr Vec4 sReplicate(float inV) { return Vec4(inV, inV, inV, inV); }

    constexpr float GetX() const { return mX; }
    constexpr float GetY() const { return mY; }
    constexpr float GetZ() const { return mZ; }
    constexpr float GetW() const { return mW; }
    void SetX(float inX) { mX = inX; }
    void SetY(float inY) { mY = inY; }
    void SetZ(float inZ) { mZ = inZ; }
    void SetW(float inW) { mW = inW; }
    // Unchecked: 0 to 3 select X, Y, Z and W, counted from mX.
    float operator[](uint inIndex) const { return (&mX)[inIndex]; }
    float& operator[](uint inIndex) { return (&mX)[inIndex]; }
    // Does not divide by W: (2, 4, 6, 2) yields (2, 4, 6).
    constexpr Vec3 GetXYZ() const { return Vec3(mX, mY, mZ); }

    constexpr Vec4 operator+(Vec4 inV) const { return Vec4(mX + inV.mX, mY + inV.mY, mZ + inV.mZ, mW + inV.mW); }
    constexpr Vec4 operator-(Vec4 inV) const { return Vec4(mX - inV.mX, mY - inV.mY, mZ - inV.mZ, mW - inV.mW); }
    constexpr Vec4 operator*(float inS) const { return Vec4(mX * inS, mY * inS, mZ * inS, mW * inS); }
    constexpr Vec4 operator-() const { return Vec4(-mX, -mY, -mZ, -mW); }
    friend constexpr Vec4 operator*(float inS, Vec4 inV) { return inV * inS; }
    constexpr bool operator==(Vec4 inV) const
    {
        return mX == inV.mX && mY == inV.mY && mZ == inV.mZ && mW == inV.mW;
    }
    // Includes the W product; for a three-component dot product, take GetXYZ() of both sides
    // first.
    constexpr float Dot(Vec4 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ + mW * inV.mW; }
    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ) || std::isnan(mW); }

private:
    // The order of these four fields defines what each index means in operator[].
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 0.0f;
};

} // namespace JPH
