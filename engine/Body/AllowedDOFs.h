/*
 * A bit mask of six axes, three for translation and three for rotation, with operators that
 * combine, intersect and invert masks while keeping the enum type.
 */
#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// The degrees of freedom in which a body may move, along and about the world axes.
enum class EAllowedDOFs : uint8
{
    None = 0b000000,
    All = 0b111111,
    TranslationX = 0b000001,
    TranslationY = 0b000010,
    TranslationZ = 0b000100,
    RotationX = 0b001000,
    RotationY = 0b010000,
    RotationZ = 0b100000,
};

constexpr EAllowedDOFs operator|(EAllowedDOFs inLHS, EAllowedDOFs inRHS)
{
    return EAllowedDOFs(uint8(inLHS) | uint8(inRHS));
}

constexpr EAllowedDOFs operator&(EAllowedDOFs inLHS, EAllowedDOFs inRHS)
{
    return EAllowedDOFs(uint8(inLHS) & uint8(inRHS));
}

constexpr EAllowedDOFs operator~(EAllowedDOFs inAllowedDOFs)
{
    // The mask drops the two unused high bits: ~TranslationX is 0b11111110 before it and 0b111110
    // after, and ~All equals None.
    return EAllowedDOFs(~uint8(inAllowedDOFs) & uint8(EAllowedDOFs::All));
}

constexpr EAllowedDOFs& operator|=(EAllowedDOFs& ioLHS, EAllowedDOFs inRHS) { return ioLHS = ioLHS | inRHS; }
constexpr EAllowedDOFs& operator&=(EAllowedDOFs& ioLHS, EAllowedDOFs inRHS) { return ioLHS = ioLHS & inRHS; }

} // namespace JPH
