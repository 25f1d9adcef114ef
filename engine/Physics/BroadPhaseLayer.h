/*
 * Wraps a small layer number in a type of its own, with explicit conversions both ways, so a plain
 * integer or an ObjectLayer cannot be passed by accident.
 */
#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// A group of object layers that the broad phase keeps together.
class BroadPhaseLayer
{
public:
    using Type = uint8;

    constexpr BroadPhaseLayer() = default;
    constexpr explicit BroadPhaseLayer(Type inValue) : mValue(inValue) {}

    constexpr explicit operator Type() const { return mValue; }
    constexpr Type GetValue() const { return mValue; }

    constexpr bool operator==(const BroadPhaseLayer& inRHS) const { return mValue == inRHS.mValue; }
    constexpr bool operator!=(const BroadPhaseLayer& inRHS) const { return mValue != inRHS.mValue; }
    constexpr bool operator<(const BroadPhaseLayer& inRHS) const { return mValue < inRHS.mValue; }

private:
    // A default-constructed layer equals cBroadPhaseLayerInvalid, which leaves 0 to 254 for real
    // layers.
    Type mValue = 0xff;
};

inline constexpr BroadPhaseLayer cBroadPhaseLayerInvalid(0xff);

} // namespace JPH
