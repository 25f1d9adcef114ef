#pragma once

#include "engine/Math/Mat44.h"

namespace JPH {

// Axis-aligned bounding box. The default box is empty (min above max).
class AABox
{
public:
    AABox() = default;
    constexpr AABox(Vec3 inMin, Vec3 inMax) : mMin(inMin), mMax(inMax) {}

    bool IsValid() const
    {
        return mMin.GetX() <= mMax.GetX() && mMin.GetY() <= mMax.GetY() && mMin.GetZ() <= mMax.GetZ();
    }
    void Encapsulate(Vec3 inPoint)
    {
        mMin = Vec3::sMin(mMin, inPoint);
        mMax = Vec3::sMax(mMax, inPoint);
    }
    void Encapsulate(const AABox& inBox)
    {
        mMin = Vec3::sMin(mMin, inBox.mMin);
        mMax = Vec3::sMax(mMax, inBox.mMax);
    }
    Vec3 GetSize() const { return mMax - mMin; }
    bool Contains(Vec3 inPoint) const
    {
        return inPoint.GetX() >= mMin.GetX() && inPoint.GetY() >= mMin.GetY() && inPoint.GetZ() >= mMin.GetZ()
            && inPoint.GetX() <= mMax.GetX() && inPoint.GetY() <= mMax.GetY() && inPoint.GetZ() <= mMax.GetZ();
    }
    // The box that holds this box after the transform.
    AABox Transformed(const Mat44& inMatrix) const;
    AABox Scaled(Vec3 inScale) const;

    Vec3 mMin = Vec3::sReplicate(cLarge);
    Vec3 mMax = Vec3::sReplicate(-cLarge);

private:
    static constexpr float cLarge = 1.0e30f;
};

} // namespace JPH
