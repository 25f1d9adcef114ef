#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

// The collision layer of a body, chosen by the application.
using ObjectLayer = uint16;

inline constexpr ObjectLayer cObjectLayerInvalid = 0xffff;

} // namespace JPH
