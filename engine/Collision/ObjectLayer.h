#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// The collision layer of a body, chosen by the application.
using ObjectLayer = uint16;

/// The layer that names none; what layer queries give for a body that does not exist.
inline constexpr ObjectLayer cObjectLayerInvalid = 0xffff;

} // namespace JPH
