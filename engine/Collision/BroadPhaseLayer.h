#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// A group of object layers that the broad phase keeps together.
class BroadPhaseLayer
{
public:
    /// The layer number.
    using Type = uint8;

    /// The invalid layer (0xff).
    constexpr BroadPhaseLayer() = default;
    /// The layer of number inValue, as handed out by a BroadPhaseLayerInterface.
    constexpr explicit BroadPhaseLayer(Type inValue) : mValue(inValue) {}

    /// The layer number, for tables indexed by layer.
    constexpr explicit operator Type() const { return mValue; }
    /// The layer number, for tables indexed by layer.
    constexpr Type GetValue() const { return mValue; }

    /// Layers are equal when their numbers are.
    constexpr bool operator==(const BroadPhaseLayer& inRHS) const { return mValue == inRHS.mValue; }
    /// Layers differ when their numbers do.
    constexpr bool operator!=(const BroadPhaseLayer& inRHS) const { return mValue != inRHS.mValue; }
    /// Orders layers by number, for sorted containers.
    constexpr bool operator<(const BroadPhaseLayer& inRHS) const { return mValue < inRHS.mValue; }

private:
    Type mValue = 0xff;
};

/// The layer that names none; what a default-constructed BroadPhaseLayer holds.
inline constexpr BroadPhaseLayer cBroadPhaseLayerInvalid(0xff);

} // namespace JPH
