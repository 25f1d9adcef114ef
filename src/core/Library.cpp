#include "core/Library.h"

#include "core/Logger.h"
#include "core/PhysicsTrace.h"
#include "core/TaskSystem.h"
#include "engine/Core/Factory.h"
#include "engine/Core/Memory.h"
#include "engine/Core/RegisterTypes.h"
#include "engine/Core/Trace.h"

namespace Quilex {

int32_t InitLibrary()
{
    JPH::RegisterDefaultAllocator();
    JPH::Trace = Quilex::PhysicsTrace;
    // A repeated start-up keeps the factory it made before.
    if (JPH::Factory::sInstance == nullptr)
        JPH::Factory::sInstance = new JPH::Factory();
    JPH::RegisterTypes();
    // The thread that starts the library first is its main thread, whichever thread made the
    // task system; it stays so after it has ended.
    TaskSystem::FixMainThread();
    if (!TaskSystem::IsOnMainThread())
    {
        Logger::Get().LogError("InitQuilexLibrary called on a thread that is not the main thread (the thread that "
                               "started the library first): workers are not started from here");
    }
    // A start-up after a shut-down brings the workers back; off the main thread it cannot.
    TaskSystem::Get().RestartAfterShutdown();
    Logger::Get().Log("Native library init succeeded", LogLevel::Debug);
    return 0;
}

void ShutdownLibrary()
{
    TaskSystem::AssertIsMainThread();
    JPH::UnregisterTypes();
    delete JPH::Factory::sInstance;
    JPH::Factory::sInstance = nullptr;
    TaskSystem::Get().Shutdown();
    ForwardLogToHost(nullptr);
}

} // namespace Quilex
