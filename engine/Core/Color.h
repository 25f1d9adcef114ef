#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// An RGBA colour; jobs carry one for profilers, which this engine does not have.
class Color
{
public:
    /// Opaque black.
    constexpr Color() = default;
    /// Components from 0 to 255; opaque unless an alpha is given.
    constexpr Color(uint8 inRed, uint8 inGreen, uint8 inBlue, uint8 inAlpha = 255)
        : r(inRed), g(inGreen), b(inBlue), a(inAlpha)
    {
    }

    /// Equal when all four components are.
    constexpr bool operator==(const Color&) const = default;

    /// Red intensity, 0 to 255.
    uint8 r = 0;
    /// Green intensity, 0 to 255.
    uint8 g = 0;
    /// Blue intensity, 0 to 255.
    uint8 b = 0;
    /// Opacity, 0 (transparent) to 255 (opaque).
    uint8 a = 255;
};

/// How functions take a colour: by value, as it is four bytes.
using ColorArg = Color;

} // namespace JPH
