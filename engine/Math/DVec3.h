#pragma once

#include "engine/Math/Vec3.h"

namespace JPH {

/// Three double-precision components: world positions.
class DVec3
{
public:
    /// The origin.
    DVec3() = default;
    /// From components, in metres when the vector is a position.
    constexpr DVec3(double inX, double inY, double inZ) : mX(inX), mY(inY), mZ(inZ) {}
    /// Widens a single-precision vector (exact).
    constexpr DVec3(Vec3 inV) : mX(inV.GetX()), mY(inV.GetY()), mZ(inV.GetZ()) {}

    /// All components zero: the world origin.
    static constexpr DVec3 sZero() { return DVec3(0.0, 0.0, 0.0); }
    /// All three components inV.
    static constexpr DVec3 sReplicate(double inV) { return DVec3(inV, inV, inV); }
    /// All components quiet NaN, to mark an unset position.
    static DVec3 sNaN() { return sReplicate(std::numeric_limits<double>::quiet_NaN()); }

    /// The components; a plain value, no normalisation or units implied.
    constexpr double GetX() const { return mX; }
    constexpr double GetY() const { return mY; }
    constexpr double GetZ() const { return mZ; }
    void SetX(double inX) { mX = inX; }
    void SetY(double inY) { mY = inY; }
    void SetZ(double inZ) { mZ = inZ; }
    /// Component by index: 0 is x, 1 is y, 2 is z; no range check.
    double operator[](uint inIndex) const { return (&mX)[inIndex]; }
    /// Writable component by index, 0 to 2; no range check.
    double& operator[](uint inIndex) { return (&mX)[inIndex]; }

    /// Component-wise sum.
    constexpr DVec3 operator+(DVec3 inV) const { return DVec3(mX + inV.mX, mY + inV.mY, mZ + inV.mZ); }
    /// Component-wise difference.
    constexpr DVec3 operator-(DVec3 inV) const { return DVec3(mX - inV.mX, mY - inV.mY, mZ - inV.mZ); }
    /// Offsets a position by a single-precision vector, in double precision.
    constexpr DVec3 operator+(Vec3 inV) const { return *this + DVec3(inV); }
    /// Offsets a position back by a single-precision vector, in double precision.
    constexpr DVec3 operator-(Vec3 inV) const { return *this - DVec3(inV); }
    /// Component-wise product (not a dot product).
    constexpr DVec3 operator*(DVec3 inV) const { return DVec3(mX * inV.mX, mY * inV.mY, mZ * inV.mZ); }
    /// Each component times inS.
    constexpr DVec3 operator*(double inS) const { return DVec3(mX * inS, mY * inS, mZ * inS); }
    /// Each component divided by inS.
    constexpr DVec3 operator/(double inS) const { return DVec3(mX / inS, mY / inS, mZ / inS); }
    /// The opposite vector.
    constexpr DVec3 operator-() const { return DVec3(-mX, -mY, -mZ); }
    /// Each component times inS.
    friend constexpr DVec3 operator*(double inS, DVec3 inV) { return inV * inS; }
    /// In-place forms of the operators above.
    DVec3& operator+=(DVec3 inV) { return *this = *this + inV; }
    DVec3& operator-=(DVec3 inV) { return *this = *this - inV; }
    DVec3& operator*=(double inS) { return *this = *this * inS; }
    /// Exact comparison of all components; IsClose allows for rounding.
    constexpr bool operator==(DVec3 inV) const { return mX == inV.mX && mY == inV.mY && mZ == inV.mZ; }
    /// True when any component differs exactly.
    constexpr bool operator!=(DVec3 inV) const { return !(*this == inV); }

    /// Dot product.
    constexpr double Dot(DVec3 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ; }
    /// Cross product, this x inV (right-handed).
    constexpr DVec3 Cross(DVec3 inV) const
    {
        return DVec3(mY * inV.mZ - mZ * inV.mY, mZ * inV.mX - mX * inV.mZ, mX * inV.mY - mY * inV.mX);
    }
    /// Squared length; cheaper than Length for comparisons.
    constexpr double LengthSq() const { return Dot(*this); }
    /// Euclidean length.
    double Length() const { return std::sqrt(LengthSq()); }
    /// Unit vector in the same direction; NaN for the zero vector.
    DVec3 Normalized() const { return *this / Length(); }
    /// Absolute value of each component.
    DVec3 Abs() const { return DVec3(std::fabs(mX), std::fabs(mY), std::fabs(mZ)); }

    /// True when any component is NaN.
    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ); }
    /// True when the squared distance to inV is at most inMaxDistSq.
    bool IsClose(DVec3 inV, double inMaxDistSq = 1.0e-24) const { return (inV - *this).LengthSq() <= inMaxDistSq; }
    /// True when the squared length is at most inMaxDistSq.
    bool IsNearZero(double inMaxDistSq = 1.0e-24) const { return LengthSq() <= inMaxDistSq; }

    /// The position cut to single precision.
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

/// Vector type of world positions (double precision in this engine).
using RVec3 = DVec3;

} // namespace JPH
