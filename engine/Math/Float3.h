#pragma once

namespace JPH {

// Three packed floats, for storage (mesh vertices); Vec3 is the type to compute with.
struct Float3
{
    Float3() = default;
    constexpr Float3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    bool operator==(const Float3& inOther) const = default;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace JPH
