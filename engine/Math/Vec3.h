#pragma once

#include "engine/Math/Float3.h"
#include "engine/Math/MathTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JPH {

/// Three single-precision components: directions, velocities, offsets and extents
/// relative to a body. Plain scalar code; the compiler vectorises it.
class Vec3
{
public:
    /// The zero vector.
    Vec3() = default;
    /// From the three components.
    constexpr Vec3(float inX, float inY, float inZ) : mX(inX), mY(inY), mZ(inZ) {}
    /// Loads a stored Float3.
    explicit constexpr Vec3(const Float3& inV) : mX(inV.x), mY(inV.y), mZ(inV.z) {}

    /// All components zero.
    static constexpr Vec3 sZero() { return Vec3(0.0f, 0.0f, 0.0f); }
    /// All three components inV.
    static constexpr Vec3 sReplicate(float inV) { return Vec3(inV, inV, inV); }
    /// All components one (unit scale).
    static constexpr Vec3 sOne() { return sReplicate(1.0f); }
    /// All components quiet NaN, to mark an unset value.
    static Vec3 sNaN() { return sReplicate(std::numeric_limits<float>::quiet_NaN()); }
    /// Unit vector along x.
    static constexpr Vec3 sAxisX() { return Vec3(1.0f, 0.0f, 0.0f); }
    /// Unit vector along y.
    static constexpr Vec3 sAxisY() { return Vec3(0.0f, 1.0f, 0.0f); }
    /// Unit vector along z.
    static constexpr Vec3 sAxisZ() { return Vec3(0.0f, 0.0f, 1.0f); }
    /// Smaller of the two per component.
    static Vec3 sMin(Vec3 inA, Vec3 inB)
    {
        return Vec3(std::min(inA.mX, inB.mX), std::min(inA.mY, inB.mY), std::min(inA.mZ, inB.mZ));
    }
    /// Larger of the two per component.
    static Vec3 sMax(Vec3 inA, Vec3 inB)
    {
        return Vec3(std::max(inA.mX, inB.mX), std::max(inA.mY, inB.mY), std::max(inA.mZ, inB.mZ));
    }

    /// The components; units are those of what the vector holds.
    constexpr float GetX() const { return mX; }
    constexpr float GetY() const { return mY; }
    constexpr float GetZ() const { return mZ; }
    void SetX(float inX) { mX = inX; }
    void SetY(float inY) { mY = inY; }
    void SetZ(float inZ) { mZ = inZ; }
    /// Component by index: 0 is x, 1 is y, 2 is z; no range check.
    float operator[](uint inIndex) const { return (&mX)[inIndex]; }
    /// Writable component by index, 0 to 2; no range check.
    float& operator[](uint inIndex) { return (&mX)[inIndex]; }

    /// Component-wise sum.
    constexpr Vec3 operator+(Vec3 inV) const { return Vec3(mX + inV.mX, mY + inV.mY, mZ + inV.mZ); }
    /// Component-wise difference.
    constexpr Vec3 operator-(Vec3 inV) const { return Vec3(mX - inV.mX, mY - inV.mY, mZ - inV.mZ); }
    /// Component-wise product (not a dot product).
    constexpr Vec3 operator*(Vec3 inV) const { return Vec3(mX * inV.mX, mY * inV.mY, mZ * inV.mZ); }
    /// Component-wise quotient.
    constexpr Vec3 operator/(Vec3 inV) const { return Vec3(mX / inV.mX, mY / inV.mY, mZ / inV.mZ); }
    /// Each component times inS.
    constexpr Vec3 operator*(float inS) const { return Vec3(mX * inS, mY * inS, mZ * inS); }
    /// Each component divided by inS.
    constexpr Vec3 operator/(float inS) const { return Vec3(mX / inS, mY / inS, mZ / inS); }
    /// The opposite vector.
    constexpr Vec3 operator-() const { return Vec3(-mX, -mY, -mZ); }
    /// Each component times inS.
    friend constexpr Vec3 operator*(float inS, Vec3 inV) { return inV * inS; }
    /// In-place forms of the operators above.
    Vec3& operator+=(Vec3 inV) { return *this = *this + inV; }
    Vec3& operator-=(Vec3 inV) { return *this = *this - inV; }
    Vec3& operator*=(Vec3 inV) { return *this = *this * inV; }
    Vec3& operator*=(float inS) { return *this = *this * inS; }
    Vec3& operator/=(float inS) { return *this = *this / inS; }
    /// Exact comparison of all components; IsClose allows for rounding.
    constexpr bool operator==(Vec3 inV) const { return mX == inV.mX && mY == inV.mY && mZ == inV.mZ; }
    /// True when any component differs exactly.
    constexpr bool operator!=(Vec3 inV) const { return !(*this == inV); }

    /// Dot product.
    constexpr float Dot(Vec3 inV) const { return mX * inV.mX + mY * inV.mY + mZ * inV.mZ; }
    /// Cross product, this x inV (right-handed).
    constexpr Vec3 Cross(Vec3 inV) const
    {
        return Vec3(mY * inV.mZ - mZ * inV.mY, mZ * inV.mX - mX * inV.mZ, mX * inV.mY - mY * inV.mX);
    }
    /// Squared length; cheaper than Length for comparisons.
    constexpr float LengthSq() const { return Dot(*this); }
    /// Euclidean length.
    float Length() const { return std::sqrt(LengthSq()); }
    /// Unit vector in the same direction; NaN for the zero vector.
    Vec3 Normalized() const { return *this / Length(); }
    /// Absolute value of each component.
    Vec3 Abs() const { return Vec3(std::fabs(mX), std::fabs(mY), std::fabs(mZ)); }
    /// Smallest of the three components.
    float ReduceMin() const { return std::min({mX, mY, mZ}); }

    /// True when any component is NaN.
    bool IsNaN() const { return std::isnan(mX) || std::isnan(mY) || std::isnan(mZ); }
    /// True when no component is infinite or NaN.
    bool IsFinite() const { return std::isfinite(mX) && std::isfinite(mY) && std::isfinite(mZ); }
    /// True when the squared distance to inV is at most inMaxDistSq.
    bool IsClose(Vec3 inV, float inMaxDistSq = 1.0e-12f) const { return (inV - *this).LengthSq() <= inMaxDistSq; }
    /// True when the squared length is at most inMaxDistSq.
    bool IsNearZero(float inMaxDistSq = 1.0e-12f) const { return LengthSq() <= inMaxDistSq; }
    /// True when the squared length is within inTolerance of 1.
    bool IsNormalized(float inTolerance = 1.0e-6f) const { return std::fabs(LengthSq() - 1.0f) <= inTolerance; }

    /// Some unit vector perpendicular to this one (which must be normalised).
    Vec3 GetNormalizedPerpendicular() const;

private:
    // Keep this declaration order, because the indexed accessors step from mX to reach Y and Z.
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};

} // namespace JPH
