#pragma once

#include <cstdint>

namespace Quilex {

/// Start-up: the engine's hooks, type factory and types, then the task system; the calling
/// thread becomes the main thread unless one is fixed already, else an error is logged. May
/// follow a shut-down; only on the main thread does it bring the workers back. Returns 0.
int32_t InitLibrary();

/// Shut-down on the main thread (aborts elsewhere): the engine's types and factory go, the
/// workers are joined, and the host's log callback is removed.
void ShutdownLibrary();

} // namespace Quilex
