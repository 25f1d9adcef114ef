// Logging exports: the host's log callback and the minimum level.
#include "api/ExportGuard.h"
#include "core/Logger.h"

using Quilex::Api::ExportGuard;

extern "C" QUILEX_EXPORT void SetLogForwardingCallback(LogForwardingCallback callback)
{
    const ExportGuard guard("SetLogForwardingCallback");
    guard.Run([callback] { Quilex::ForwardLogToHost(callback); });
}

extern "C" QUILEX_EXPORT void SetLogLevel(int32_t level)
{
    const ExportGuard guard("SetLogLevel");
    // Only the low byte counts, read as a signed value: 255 and -1 let everything through.
    guard.Run([level] { Quilex::Logger::Get().SetMinimumLevel(static_cast<Quilex::LogLevel>(int8_t(level & 0xFF))); });
}
