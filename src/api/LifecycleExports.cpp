// Lifecycle and worker exports: the version, start-up, shut-down and the worker count.
#include "api/ExportGuard.h"
#include "core/Library.h"
#include "core/Logger.h"
#include "core/TaskSystem.h"

#include <string>

using Quilex::Logger;
using Quilex::LogLevel;
using Quilex::TaskSystem;
using Quilex::Api::ExportGuard;

// Returns a constant, so it needs no guard and does not touch the library's state.
extern "C" QUILEX_EXPORT int32_t CheckAPIVersion() { return QUILEX_API_VERSION; }

// Passes on the result of InitLibrary; an exception is logged and comes back as 0.
extern "C" QUILEX_EXPORT int32_t InitQuilexLibrary()
{
    const ExportGuard guard("InitQuilexLibrary");
    return guard.Run([] { return Quilex::InitLibrary(); });
}

extern "C" QUILEX_EXPORT void ShutdownQuilexLibrary()
{
    const ExportGuard guard("ShutdownQuilexLibrary");
    guard.Run([] { Quilex::ShutdownLibrary(); });
}

extern "C" QUILEX_EXPORT void SetNativeExecutorThreads(int32_t count)
{
    const ExportGuard guard("SetNativeExecutorThreads");
    // The message is logged before the change. The count is passed to the task system as given,
    // without a range check here.
    guard.Run([count] {
        Logger::Get().Log("Set native thread count: " + std::to_string(count), LogLevel::Debug);
        TaskSystem::Get().SetThreads(count);
    });
}

// Reports the task system's maximum concurrency, not an echo of the count last given to
// SetNativeExecutorThreads.
extern "C" QUILEX_EXPORT int32_t GetNativeExecutorThreads()
{
    const ExportGuard guard("GetNativeExecutorThreads");
    return guard.Run([] { return TaskSystem::Get().GetMaxConcurrency(); });
}
