#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// How a body moves: not at all, along a path the host sets, or under forces.
enum class EMotionType : uint8
{
    Static = 0,
    Kinematic = 1,
    Dynamic = 2,
};

} // namespace JPH
