#pragma once

#include "quilex_native.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Quilex {

/// Severity of a message; compared as signed values. The host's callback gets the same numbers.
enum class LogLevel : int8_t
{
    /// Diagnostics, dropped at the default minimum level.
    Debug = 0,
    /// Normal progress; the default minimum level.
    Info = 1,
    /// Something failed and was handled, such as a shape the engine refused to build.
    Warning = 2,
    /// A refused call or a fault; console output is flushed after it.
    Error = 3,
    /// Console output without a line break, flushed.
    Write = 4,
};

/// The process-wide logger: drops messages below the minimum level and writes the rest to
/// standard output, or to a replacement target such as the host's callback. It takes no
/// lock: the target and the level change only while no other thread logs.
class Logger
{
public:
    /// A replacement target: gets every message that passes the level, without a line break.
    using LogTarget = std::function<void(std::string_view message, LogLevel level)>;

    /// The one logger, created on first use and kept until the process ends.
    static Logger& Get();

    /// Passes message on unless level is below the minimum; any thread.
    void Log(std::string_view message, LogLevel level);
    /// For fatal paths, whose callers abort right after.
    void LogError(std::string_view message) { Log(message, LogLevel::Error); }

    /// A callable replaces the current target; an empty one brings back standard output.
    void SetLogTargetOverride(LogTarget&& target);

    /// Messages below level are dropped from now on.
    void SetMinimumLevel(LogLevel level) { minimumLevel = level; }
    /// The level below which messages are dropped; Info until changed.
    LogLevel GetMinimumLevel() const { return minimumLevel; }

private:
    Logger() = default;

    void WriteToConsole(std::string_view message, LogLevel level) const;

    const bool flushAfterErrors = true;
    bool overrideActive = false;
    LogTarget logTargetOverride;
    LogLevel minimumLevel = LogLevel::Info;
};

/// Sends every later message to the host's callback, or back to standard output for null;
/// a new callback hears "Native log message forwarding setup" at Debug.
void ForwardLogToHost(LogForwardingCallback callback);

} // namespace Quilex
