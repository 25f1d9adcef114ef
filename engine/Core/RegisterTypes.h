#pragma once

#include <cstddef>

namespace JPH {

/// Checks that the engine was built against the same Bullet version and precision as the
/// library it runs on (a mismatch is reported through Trace and aborts), then registers the
/// engine's types with Factory::sInstance.
void RegisterTypes();

/// Removes every registered type; nothing happens without a factory.
void UnregisterTypes();

/// The comparison behind RegisterTypes' check; reports a mismatch through Trace.
bool IsBuildCompatible(int inLinkedVersion, int inHeaderVersion, size_t inScalarSize, bool inDoublePrecision);

} // namespace JPH
