#include "engine/Math/Vec3.h"

namespace JPH {

Vec3 Vec3::GetNormalizedPerpendicular() const
{
    // Cross with the axis the vector is least aligned with, dropping one component.
    if (std::fabs(mX) > std::fabs(mY))
    {
        const float length = std::sqrt(mX * mX + mZ * mZ);
        return Vec3(mZ, 0.0f, -mX) / length;
    }
    const float length = std::sqrt(mY * mY + mZ * mZ);
    return Vec3(0.0f, mZ, -mY) / length;
}

} // namespace JPH
