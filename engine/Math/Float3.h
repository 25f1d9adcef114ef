#pragma once

namespace JPH {

/// Three packed floats, for storage (mesh vertices); Vec3 is the type to compute with.
struct Float3
{
    /// All zero.
    Float3() = default;
    /// From the three components.
    constexpr Float3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    /// Exact comparison of all components.
    bool operator==(const Float3& inOther) const = default;

    /// First component.
    float x = 0.0f;
    /// Second component.
    float y = 0.0f;
    /// Third component.
    float z = 0.0f;
};

} // namespace JPH
