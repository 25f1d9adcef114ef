/*
 * Implements the task's tagged union: type tells which member is live, and moving, releasing and
 * invoking all switch on it. Moves transfer ownership, so a job's reference is released once, by
 * the last holder.
 */
#include "core/TaskSystem.h"

namespace Quilex {

using QueuedTask = TaskSystem::QueuedTask;

QueuedTask::QueuedTask(JPH::JobSystem::Job* job) : job(job), type(Type::Job) { job->AddRef(); }

QueuedTask::QueuedTask(QueuedTask&& other) noexcept : type(other.type) { MoveDataFromOther(std::move(other)); }

QueuedTask& QueuedTask::operator=(QueuedTask&& other) noexcept
{
    // Without this check a self-move would release the payload before taking it.
    if (this != &other)
    {
        ReleaseCurrentData();
        // MoveDataFromOther never sets this task's type, and the release just made it Empty.
        type = other.type;
        MoveDataFromOther(std::move(other));
    }
    return *this;
}

void QueuedTask::MoveDataFromOther(QueuedTask&& other)
{
    switch (other.type)
    {
    case Type::FunctionPointer:
        functionPointer = other.functionPointer;
        break;
    // No std::function lives in this storage yet, so one is constructed in place, not assigned.
    case Type::Function:
        // The moved-from task stays a Function task with an empty callable.
        new (&function) std::function<void()>(std::move(other.function));
        other.function = nullptr;
        break;
    case Type::Job:
        job = other.job;
        other.job = nullptr;
        // Keeps other's destructor from calling Release through the null pointer.
        other.type = Type::Empty;
        break;
    case Type::Empty:
        break;
    }
}

void QueuedTask::ReleaseCurrentData()
{
    switch (type)
    {
    case Type::Job:
        job->Release();
        job = nullptr;
        break;
    case Type::Function:
        // A union does not destroy its members itself.
        function.~function();
        break;
    case Type::FunctionPointer:
    case Type::Empty:
        break;
    }
    type = Type::Empty;
}

void QueuedTask::Invoke() const
{
    switch (type)
    {
    case Type::FunctionPointer:
        functionPointer();
        break;
    case Type::Function:
        function();
        break;
    case Type::Job:
        job->Execute();
        break;
    case Type::Empty:
        break;
    }
}

} // namespace Quilex
