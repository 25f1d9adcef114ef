#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// How a body moves: not at all, along a path the host sets, or under forces.
enum class EMotionType : uint8
{
    /// Never moves (floors, walls); other bodies collide with it.
    Static = 0,
    /// Moved by the host; forces and contacts do not affect it.
    Kinematic = 1,
    /// Moved by gravity, impulses and contacts.
    Dynamic = 2,
};

} // namespace JPH
