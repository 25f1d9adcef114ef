/*
 * Supplies the default printf-style output and points the replaceable Trace hook at it, so tracing
 * works before a host installs its own.
 */
#include "engine/Core/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace JPH {

namespace {

void DefaultTrace(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    std::vprintf(inFormat, arguments);
    va_end(arguments);
    std::putchar('\n');
}

} // namespace

TraceFunction Trace = DefaultTrace;

} // namespace JPH
