#pragma once

#include <string>
#include <thread>

namespace Quilex {

/// Name of worker index: "QNative_" followed by the index in decimal.
std::string GenerateThreadName(int index);

/// Names the started thread; a name that Linux refuses (longer than 15 characters) is left unset.
void SetThreadName(int index, std::thread& thread);

/// Workers are named by the thread that starts them, so this does nothing.
void SetThreadNameCurrent(int index);

} // namespace Quilex
