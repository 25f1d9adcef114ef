#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// An RGBA colour; jobs carry one for profilers, which this engine does not have.
class Color
{
public:
    constexpr Color() = default;
    constexpr Color(uint8 inRed, uint8 inGreen, uint8 inBlue, uint8 inAlpha = 255)
        : r(inRed), g(inGreen), b(inBlue), a(inAlpha) {}

    constexpr bool operator==(const Color&) const = default;

    uint8 r = 0;
    uint8 g = 0;
    uint8 b = 0;
    uint8 a = 255;
};

using ColorArg = Color;

} // namespace JPH
