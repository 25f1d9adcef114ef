#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// The degrees of freedom in which a body may move, along and about the world axes.
enum class EAllowedDOFs : uint8
{
    /// Fixed in place: no translation and no rotation.
    None = 0b000000,
    /// Free in all six degrees of freedom.
    All = 0b111111,
    /// Movement along world x.
    TranslationX = 0b000001,
    /// Movement along world y.
    TranslationY = 0b000010,
    /// Movement along world z.
    TranslationZ = 0b000100,
    /// Rotation about world x.
    RotationX = 0b001000,
    /// Rotation about world y.
    RotationY = 0b010000,
    /// Rotation about world z.
    RotationZ = 0b100000,
};

/// Degrees of freedom allowed by either set.
constexpr EAllowedDOFs operator|(EAllowedDOFs inLHS, EAllowedDOFs inRHS)
{
    return EAllowedDOFs(uint8(inLHS) | uint8(inRHS));
}

/// Degrees of freedom allowed by both sets.
constexpr EAllowedDOFs operator&(EAllowedDOFs inLHS, EAllowedDOFs inRHS)
{
    return EAllowedDOFs(uint8(inLHS) & uint8(inRHS));
}

/// The other degrees of freedom, within All.
constexpr EAllowedDOFs operator~(EAllowedDOFs inAllowedDOFs)
{
    // The mask drops the two unused high bits: ~TranslationX is 0b11111110 before it and 0b111110
    // after, and ~All equals None.
    return EAllowedDOFs(~uint8(inAllowedDOFs) & uint8(EAllowedDOFs::All));
}

/// Adds the degrees of freedom of inRHS.
constexpr EAllowedDOFs& operator|=(EAllowedDOFs& ioLHS, EAllowedDOFs inRHS) { return ioLHS = ioLHS | inRHS; }
/// Keeps only the degrees of freedom also in inRHS.
constexpr EAllowedDOFs& operator&=(EAllowedDOFs& ioLHS, EAllowedDOFs inRHS) { return ioLHS = ioLHS & inRHS; }

} // namespace JPH
