/*
 * Approximates arcsine with one polynomial for magnitudes up to 0.5, folds larger ones into that
 * range, and derives arccosine from the result.
 */
#include "engine/Math/Trigonometry.h"

#include "engine/Math/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace JPH {

float ASin(float inX)
{
    const float a = std::min(std::fabs(inX), 1.0f);
    // Beyond 0.5 the identity asin(a) = pi / 2 - 2 asin(sqrt((1 - a) / 2)) keeps the
    // polynomial's argument small.
    const bool reduced = a > 0.5f;
    // An input of 1 gives z = x = 0, so the result is pi / 2.
    const float z = reduced ? 0.5f * (1.0f - a) : a * a;
    const float x = reduced ? std::sqrt(z) : a;
    const float polynomial =
        ((((4.2163199048e-2f * z + 2.4181311049e-2f) * z + 4.5470025998e-2f) * z + 7.4953002686e-2f) * z +
            1.6666752422e-1f) *
            z * x +
        x;
    const float result = reduced ? 0.5f * JPH_PI - 2.0f * polynomial : polynomial;
    return inX < 0.0f ? -result : result;
}

float ACos(float inX) { return 0.5f * JPH_PI - ASin(inX); }

} // namespace JPH
