#pragma once

#include <cstdint>

namespace JPH {

/// Sized integer names used throughout the engine interface.
using uint = unsigned int;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;

/// World positions are double precision; everything relative to a body is float.
using Real = double;

/// Pi in single precision, for angles in radians.
inline constexpr float JPH_PI = 3.14159265358979323846f;

/// inValue times itself.
template <class T>
constexpr T Square(T inValue)
{
    return inValue * inValue;
}

} // namespace JPH
