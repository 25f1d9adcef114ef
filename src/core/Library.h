#pragma once

#include <cstdint>

namespace Quilex {

// Start-up of the module: the engine's hooks, factory and types, the workers; returns 0.
int32_t InitLibrary();

// Main thread only: the engine's types and factory go, the workers end, the log goes back
// to standard output.
void ShutdownLibrary();

} // namespace Quilex
