#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// Limits that a physics update ran into; the update completes all the same.
enum class EPhysicsUpdateError : uint32
{
    None = 0,
    ManifoldCacheFull = 1 << 0,
    BodyPairCacheFull = 1 << 1,
    ContactConstraintsFull = 1 << 2,
};

constexpr EPhysicsUpdateError operator|(EPhysicsUpdateError inA, EPhysicsUpdateError inB)
{
    return EPhysicsUpdateError(uint32(inA) | uint32(inB));
}

constexpr EPhysicsUpdateError operator&(EPhysicsUpdateError inA, EPhysicsUpdateError inB)
{
    return EPhysicsUpdateError(uint32(inA) & uint32(inB));
}

constexpr EPhysicsUpdateError& operator|=(EPhysicsUpdateError& ioA, EPhysicsUpdateError inB) { return ioA = ioA | inB; }

} // namespace JPH
