#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace JPH {

/// The callable of a job. Callables of up to cInlineSize bytes (a handful of references and
/// indexes, what jobs capture) live inside the object, so making and copying a job function
/// allocates nothing; larger ones are kept on the heap. Calling an empty one raises
/// std::bad_function_call.
class JobFunction
{
public:
    /// Largest callable, in bytes, kept inside the object without a heap allocation.
    static constexpr size_t cInlineSize = 48;

    /// An empty function: false when tested, and calling it throws.
    JobFunction() = default;

    /// Keeps a copy of any callable that takes no arguments (moved in from an rvalue).
    template <class Function, class = std::enable_if_t<!std::is_same_v<std::decay_t<Function>, JobFunction>>>
    JobFunction(Function&& inFunction) // converts implicitly, like std::function
    {
        using Stored = std::decay_t<Function>;
        if constexpr (sizeof(Stored) <= cInlineSize && alignof(Stored) <= alignof(std::max_align_t))
        {
            new (mStorage) Stored(std::forward<Function>(inFunction));
            mOperations = &sInlineOperations<Stored>;
        }
        else
        {
            new (mStorage) Stored*(new Stored(std::forward<Function>(inFunction)));
            mOperations = &sHeapOperations<Stored>;
        }
    }

    /// Copies the callable; a heap-held one gets a heap copy of its own.
    JobFunction(const JobFunction& inOther) : mOperations(inOther.mOperations)
    {
        if (mOperations != nullptr)
            mOperations->copy(mStorage, inOther.mStorage);
    }

    /// Not assignable: a job's function is set once, when the job is made.
    JobFunction& operator=(const JobFunction&) = delete;

    /// Destroys the callable and frees its heap copy, if any.
    ~JobFunction()
    {
        if (mOperations != nullptr)
            mOperations->destroy(mStorage);
    }

    /// True when it holds a callable.
    explicit operator bool() const { return mOperations != nullptr; }

    /// Calls the callable; throws std::bad_function_call when empty.
    void operator()() const
    {
        if (mOperations == nullptr)
            throw std::bad_function_call();
        mOperations->call(mStorage);
    }

private:
    struct Operations
    {
        void (*call)(void* inStorage);
        void (*copy)(void* outStorage, const void* inStorage);
        void (*destroy)(void* ioStorage);
    };

    template <class Stored>
    static constexpr Operations sInlineOperations = {
        [](void* inStorage) { (*static_cast<Stored*>(inStorage))(); },
        [](void* outStorage, const void* inStorage) {
            new (outStorage) Stored(*static_cast<const Stored*>(inStorage));
        },
        [](void* ioStorage) { static_cast<Stored*>(ioStorage)->~Stored(); },
    };

    template <class Stored>
    static constexpr Operations sHeapOperations = {
        [](void* inStorage) { (**static_cast<Stored**>(inStorage))(); },
        [](void* outStorage, const void* inStorage) {
            new (outStorage) Stored*(new Stored(**static_cast<Stored* const*>(inStorage)));
        },
        [](void* ioStorage) { delete *static_cast<Stored**>(ioStorage); },
    };

    /// The call goes through a const object, as with std::function.
    alignas(std::max_align_t) mutable unsigned char mStorage[cInlineSize];
    const Operations* mOperations = nullptr;
};

} // namespace JPH
