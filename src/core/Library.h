#pragma once

#include <cstdint>

namespace Quilex {

/// Start-up: the engine's hooks, type factory and types, then the task system; the calling
/// thread becomes the main thread unless one is fixed already. May follow a shut-down. Returns 0.
int32_t InitLibrary();

/// Shut-down on the main thread (aborts elsewhere): the engine's types and factory go, the
/// workers are joined, and the host's log callback is removed.
void ShutdownLibrary();

} // namespace Quilex
