#pragma once

#include "engine/Math/Mat44.h"

namespace JPH {

/// Axis-aligned bounding box. The default box is empty (min above max).
class AABox
{
public:
    /// An empty box, which Encapsulate grows from nothing.
    AABox() = default;
    /// The box between two corners; inMin must not exceed inMax on any axis.
    constexpr AABox(Vec3 inMin, Vec3 inMax) : mMin(inMin), mMax(inMax) {}

    /// False for an empty box (min above max on some axis).
    bool IsValid() const
    {
        return mMin.GetX() <= mMax.GetX() && mMin.GetY() <= mMax.GetY() && mMin.GetZ() <= mMax.GetZ();
    }
    /// Grows the box just enough to hold inPoint.
    void Encapsulate(Vec3 inPoint)
    {
        mMin = Vec3::sMin(mMin, inPoint);
        mMax = Vec3::sMax(mMax, inPoint);
    }
    /// Grows the box just enough to hold inBox.
    void Encapsulate(const AABox& inBox)
    {
        mMin = Vec3::sMin(mMin, inBox.mMin);
        mMax = Vec3::sMax(mMax, inBox.mMax);
    }
    /// Extent along each axis (max - min); negative for an empty box.
    Vec3 GetSize() const { return mMax - mMin; }
    /// True when inPoint lies inside or on the boundary.
    bool Contains(Vec3 inPoint) const
    {
        return inPoint.GetX() >= mMin.GetX() && inPoint.GetY() >= mMin.GetY() && inPoint.GetZ() >= mMin.GetZ() &&
            inPoint.GetX() <= mMax.GetX() && inPoint.GetY() <= mMax.GetY() && inPoint.GetZ() <= mMax.GetZ();
    }
    /// The box that holds this box after the transform.
    AABox Transformed(const Mat44& inMatrix) const;
    /// The box of the corners scaled per axis (negative factors allowed); an empty box
    /// stays empty.
    AABox Scaled(Vec3 inScale) const;

    /// Lowest corner.
    Vec3 mMin = Vec3::sReplicate(cLarge);
    /// Highest corner.
    Vec3 mMax = Vec3::sReplicate(-cLarge);

private:
    static constexpr float cLarge = 1.0e30f;
};

} // namespace JPH
