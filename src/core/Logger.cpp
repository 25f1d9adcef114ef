/*
 * Filters messages by level and passes each one that remains to a single sink: the override target
 * if one is set, otherwise standard output. ForwardLogToHost installs the host's callback as that
 * target, wrapped in an adapter, or clears it.
 */
#include "core/Logger.h"

#include "quilex_native.h"

#include <cstdio>

namespace Quilex {

namespace {

// Hands messages to the host's C callback, which gets no terminator and no line break.
class LogForwardingAdapter
{
public:
    explicit LogForwardingAdapter(LogForwardingCallback callback) : callback(callback) {}

    void operator()(std::string_view message, LogLevel level) const
    {
        // The text is only borrowed from Log's caller, so the host must copy whatever it keeps.
        callback(message.data(), static_cast<int32_t>(message.size()), static_cast<int8_t>(level));
    }

private:
    LogForwardingCallback callback;
};

} // namespace

Logger& Logger::Get()
{
    static Logger logger;
    return logger;
}

void Logger::Log(std::string_view message, LogLevel level)
{
    // At the default minimum Info (1), Debug (0) is dropped because 1 > 0, and so is
    // ForwardLogToHost's own set-up message.
    if (static_cast<int8_t>(minimumLevel) > static_cast<int8_t>(level))
        return;
    if (overrideActive)
    {
        logTargetOverride(message, level);
        return;
    }
    WriteToConsole(message, level);
}

void Logger::WriteToConsole(std::string_view message, LogLevel level) const
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    if (level != LogLevel::Write)
        std::fputc('\n', stdout);
    if (static_cast<int8_t>(level) >= static_cast<int8_t>(LogLevel::Error) && flushAfterErrors)
        std::fflush(stdout);
}

void Logger::SetLogTargetOverride(LogTarget&& target)
{
    // Read before the move, which leaves target in an unspecified state.
    overrideActive = static_cast<bool>(target);
    logTargetOverride = std::move(target);
}

void ForwardLogToHost(LogForwardingCallback callback)
{
    Logger& logger = Logger::Get();
    if (callback == nullptr)
    {
        logger.SetLogTargetOverride({});
        return;
    }
    logger.SetLogTargetOverride(LogForwardingAdapter(callback));
    logger.Log("Native log message forwarding setup", LogLevel::Debug);
}

} // namespace Quilex
