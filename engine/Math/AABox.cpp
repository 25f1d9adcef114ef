/*
 * Computes the box that results from transforming or scaling another; an empty box comes back
 * unchanged, as its inverted bounds could otherwise turn into a huge valid box.
 */
#include "engine/Math/AABox.h"

namespace JPH {

AABox AABox::Transformed(const Mat44& inMatrix) const
{
    if (!IsValid())
        return *this;
    AABox result;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the index pick max or min on x, y and z: corner 5 is (max, min, max).
        const Vec3 point((corner & 1) ? mMax.GetX() : mMin.GetX(), (corner & 2) ? mMax.GetY() : mMin.GetY(),
            (corner & 4) ? mMax.GetZ() : mMin.GetZ());
        result.Encapsulate(inMatrix * point);
    }
    return result;
}

AABox AABox::Scaled(Vec3 inScale) const
{
    if (!IsValid())
        return *this;
    // A negative scale swaps the ends: -1..2 times -3 gives 3..-6, which is sorted to -6..3.
    const Vec3 a = mMin * inScale, b = mMax * inScale;
    return AABox(Vec3::sMin(a, b), Vec3::sMax(a, b));
}

} // namespace JPH
