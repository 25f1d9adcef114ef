#pragma once

namespace Quilex {

/// The engine's trace hook (printf-style, called from any thread): logs "[Jolt:Trace] " and
/// the formatted text at Info, cut to 1023 characters in all.
void PhysicsTrace(const char* format, ...);

} // namespace Quilex
