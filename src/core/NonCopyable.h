#pragma once

#include "engine/Core/NonCopyable.h"

namespace Quilex {

/// Base that makes its derived classes non-copyable: the engine's, under the module's name.
using NonCopyable = JPH::NonCopyable;

} // namespace Quilex
