#pragma once

namespace JPH {

/// Single-precision arcsine by the classic minimax polynomial (accurate to a few float
/// units); the input is clamped to [-1, 1].
float ASin(float inX);

/// Arccosine as pi / 2 minus the arcsine above.
float ACos(float inX);

} // namespace JPH
