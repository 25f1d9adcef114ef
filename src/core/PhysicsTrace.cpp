/*
 * Formats an engine message behind a fixed prefix in a stack buffer and logs the result, without
 * allocating a string.
 */
#include "core/PhysicsTrace.h"

#include "core/Logger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace Quilex {

void PhysicsTrace(const char* format, ...)
{
    constexpr std::string_view prefix = "[Jolt:Trace] ";
    char buffer[1024];
    std::copy(prefix.begin(), prefix.end(), buffer);

    va_list arguments;
    va_start(arguments, format);
    const int formatted = std::vsnprintf(buffer + prefix.size(), sizeof(buffer) - prefix.size(), format, arguments);
    va_end(arguments);

    // 1024 - 13 - 1 = 1010 characters, the last byte being vsnprintf's terminator.
    const size_t room = sizeof(buffer) - prefix.size() - 1;
    // vsnprintf returns the untruncated length, so 1500 is cut to 1010; a negative result leaves
    // just the prefix.
    const size_t textLength = formatted < 0 ? 0 : std::min(static_cast<size_t>(formatted), room);
    Logger::Get().Log(std::string_view(buffer, prefix.size() + textLength), LogLevel::Info);
}

} // namespace Quilex
