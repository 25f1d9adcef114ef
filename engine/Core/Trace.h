#pragma once

namespace JPH {

/// The engine's diagnostic output: a printf-style hook that the host may replace.
/// The default writes the formatted text and a line break to standard output.
using TraceFunction = void (*)(const char* inFormat, ...);

/// The hook every engine message goes through; replace it before other threads use
/// the engine.
extern TraceFunction Trace;

} // namespace JPH
