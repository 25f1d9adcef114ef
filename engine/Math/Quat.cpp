/*
 * Converts axis-angle and vector-pair input to quaternions and back, and holds the slow path that
 * Normalized takes when a squared length leaves the float range. GetAxisAngle first flips to w >=
 * 0, which keeps its angle within half a turn.
 */
#include "engine/Math/Quat.h"

#include "engine/Math/Trigonometry.h"

#include <algorithm>

namespace JPH {

Quat Quat::sRotation(Vec3 inAxis, float inAngle)
{
    // Quaternions hold half the angle: a quarter turn about z gives about (0, 0, 0.707, 0.707).
    const float halfAngle = 0.5f * inAngle;
    const Vec3 v = inAxis * std::sin(halfAngle);
    return Quat(v.GetX(), v.GetY(), v.GetZ(), std::cos(halfAngle));
}

Quat Quat::sFromTo(Vec3 inFrom, Vec3 inTo)
{
    // The half-way quaternion: (from x to, |from||to| + from.to), normalised. Opposite
    // vectors turn half a revolution about any perpendicular axis.
    const float lengths = std::sqrt(inFrom.LengthSq() * inTo.LengthSq());
    const float w = lengths + inFrom.Dot(inTo);
    if (w <= 1.0e-6f * lengths)
    {
        const Vec3 axis = inFrom.Normalized().GetNormalizedPerpendicular();
        return Quat(axis.GetX(), axis.GetY(), axis.GetZ(), 0.0f);
    }
    const Vec3 v = inFrom.Cross(inTo);
    return Quat(v.GetX(), v.GetY(), v.GetZ(), w).Normalized();
}

Quat Quat::NormalizedByLargest() const
{
    // Once divided by this, the squared length lies between 1 and 4, so it can neither overflow
    // nor underflow.
    const float largest = std::max({std::fabs(mX), std::fabs(mY), std::fabs(mZ), std::fabs(mW)});
    const Quat scaled = *this / largest;
    return scaled / scaled.Length();
}

void Quat::GetAxisAngle(Vec3& outAxis, float& outAngle) const
{
    const Quat q = EnsureWPositive();
    if (q.mW >= 1.0f)
    {
        outAxis = Vec3::sZero();
        outAngle = 0.0f;
        return;
    }
    outAngle = 2.0f * ACos(q.mW);
    const Vec3 axis = q.GetXYZ();
    const float lengthSq = axis.LengthSq();
    outAxis = lengthSq == 0.0f ? Vec3::sZero() : axis / std::sqrt(lengthSq);
}

float Quat::GetRotationAngle(Vec3 inAxis) const
{
    // q and -q give the same ratio, so no sign flip is needed.
    return mW == 0.0f ? JPH_PI : 2.0f * std::atan(GetXYZ().Dot(inAxis) / mW);
}

} // namespace JPH
