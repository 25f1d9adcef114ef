/*
 * Carries world positions in double precision and does component-wise arithmetic on them, widening
 * float Vec3 offsets on the way in. Widening is implicit because a double holds any float exactly;
 * narrowing needs an explicit cast because it can lose digits. The compound assignments are
 * written on top of the plain operators. Closeness tests compare squared lengths, so their
 * tolerances are squared distances too.
 */
#pragma once

#include "engine/Math/Vec3.h"

namespace JPH {

// Three double-precision components: world positions.
class DVec3
{
public:
    DVec3() = default;
    constexpr DVec3(double inX, double inY, double inZ) : mX(inX), mY(inY), mZ(inZ) {}
    constexpr DVec3(Vec3 inV) : mX(inV.GetX()), mY(inV.GetY()), mZ(inV.GetZ()) {}

    static constexpr DVec3 sZero() { return DVec3(0.0, 0.0, 0.0); }
    static constexpr DVec3 sReplicate(double inV) { return DVec3(inV, inV, inV); }
    // IsNaN() detects this value; comparing with == cannot, as NaN equals nothing, itself
    // included.
    static DVec3 sNaN() { return sReplicate(std::numeric_limits<double>::quiet_NaN()); }

    constexpr double GetX() const { return mX; }
    constexpr double GetY() const { return mY; }
    constexpr double GetZ() const { return mZ; }
    void SetX(double inX) { mX = inX; }
    void SetY(double inY) { mY = inY; }
    void SetZ(double inZ) { mZ = inZ; }
    // Indices 0, 1 and 2 reach x, y and z through the members' order in memory, so the three must
    // stay adjacent and in this order; the index isn't checked.
    double operator[](uint inIndex) const { return (&mX)[inIndex]; }
    double& operator[](uint inIndex) { return (&mX)[inIndex]; }

    constexpr DVec3 operator+(DVec3 inV) const { return DVec3(mX + inV.mX, mY + inV.mY, mZ + inV.mZ); }
    constexpr DVec3 operator-(DVec3 inV) const { return DVec3(mX - inV.mX, mY - inV.mY, mZ - inV.mZ); }
    constexpr DVec3 operator+(Vec3 inV) const { return *this + DVec3(inV); }
    constexpr DVec3 operator-(Vec3 inV) const { return *this - DVec3(inV); }
    constexpr DVec3 operator*(DVec3 inV) const { return DVec3(mX * inV.mX, mY * inV.mY, mZ * inV.mZ); }
    constexpr DVec3 operator*(double inS) const { return DVec3(mX * inS, mY * inS, mZ * inS); }
    constexpr DVec3 operator/(double inS) const { return DVec3(mX / inS, mY / inS, mZ / inS); }
    constexpr DVec3 operator-() const { return DVec3(-mX, -mY, -mZ); }
    friend constexpr DVec3 operator*(double inS, DVec3 inV) { return inV * inS; }
    DVec3& operator+=(DVec3 inV) { return *this = *this + inV; }
    DVec3& operator-=(DVec3 inV) { return *this = *this - inV; }
    DVec3& operator*=(double inS) { return *this = *this * inS; }
    // Exact comparison; IsClose() is the one for computed results.
    constexpr bool operator==(DVec3 inV) const { return mX == inV.mX && mY == inV.mY && mZ == inV.mZ; }
    constexpr bool operator!=(DVec3 inV) const { return !(*this == inV); }

    constexpr double Dot(DVec3 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ; }
    // Order matters: x cross y gives z, and swapping the operands flips the sign.
    constexpr DVec3 Cross(DVec3 inV) const
    {
        return DVec3(mY * inV.mZ - mZ * inV.mY, mZ * inV.mX - mX * inV.mZ, mX * inV.mY - mY * inV.mX);
    }
    constexpr double LengthSq() const { return Dot(*this); }
    double Length() const { return std::sqrt(LengthSq()); }
    // The length isn't checked: a zero vector divides 0 by 0 and gives NaN components.
    DVec3 Normalized() const { return *this / Length(); }
    DVec3 Abs() const { return DVec3(std::fabs(mX), std::fabs(mY), std::fabs(mZ)); }

    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ); }
    // The default tolerance lets points up to 1.0e-12 apart count as close; a NaN component makes
    // the test false.
    bool IsClose(DVec3 inV, double inMaxDistSq = 1.0e-24) const { return (inV - *this).LengthSq() <= inMaxDistSq; }
    bool IsNearZero(double inMaxDistSq = 1.0e-24) const { return LengthSq() <= inMaxDistSq; }

    // The position cut to single precision.
    explicit operator Vec3() const
    {
        // Where detail matters, subtract a nearby origin before the cast: 100000001 on its own
        // becomes 100000000.
        return Vec3(static_cast<float>(mX), static_cast<float>(mY), static_cast<float>(mZ));
    }

private:
    double mX = 0.0;
    double mY = 0.0;
    double mZ = 0.0;
};

using RVec3 = DVec3;

} // namespace JPH
