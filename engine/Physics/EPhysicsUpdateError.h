#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// Limits that a physics update ran into; the update completes all the same. The values
/// are bits, combined over the update's collision steps.
enum class EPhysicsUpdateError : uint32
{
    /// No limit was reached.
    None = 0,
    /// The store of contact manifolds was full; this engine does not report it.
    ManifoldCacheFull = 1 << 0,
    /// More body pairs overlapped than the system's body pair limit; the rest were skipped this step.
    BodyPairCacheFull = 1 << 1,
    /// More contacts than the system's contact constraint limit; the rest were dropped this step.
    ContactConstraintsFull = 1 << 2,
};

/// The errors of both operands.
constexpr EPhysicsUpdateError operator|(EPhysicsUpdateError inA, EPhysicsUpdateError inB)
{
    return EPhysicsUpdateError(uint32(inA) | uint32(inB));
}

/// The errors common to both operands; test a bit with (errors & bit) != None.
constexpr EPhysicsUpdateError operator&(EPhysicsUpdateError inA, EPhysicsUpdateError inB)
{
    return EPhysicsUpdateError(uint32(inA) & uint32(inB));
}

/// Adds the errors of inB to ioA.
constexpr EPhysicsUpdateError& operator|=(EPhysicsUpdateError& ioA, EPhysicsUpdateError inB) { return ioA = ioA | inB; }

} // namespace JPH
