#include "FailingHeap.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own heap functions, which the definitions below forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {
std::atomic<bool> armed{false};
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> chosen{-1};
std::atomic<bool> failed{false};

// Counts one allocation while armed; true when it is the one to fail.
bool FailsNow()
{
    if (!armed.load(std::memory_order_acquire))
        return false;
    const int64_t number = allocations.fetch_add(1, std::memory_order_relaxed);
    if (number != chosen.load(std::memory_order_relaxed))
        return false;
    failed.store(true, std::memory_order_relaxed);
    errno = ENOMEM;
    return true;
}
} // namespace

namespace FailingHeap {

void Arm(int64_t failAt)
{
    allocations.store(0, std::memory_order_relaxed);
    chosen.store(failAt, std::memory_order_relaxed);
    failed.store(false, std::memory_order_relaxed);
    armed.store(true, std::memory_order_release);
}

int64_t Disarm()
{
    armed.store(false, std::memory_order_release);
    return allocations.load(std::memory_order_relaxed);
}

bool Failed() { return failed.load(std::memory_order_relaxed); }

} // namespace FailingHeap

// Defined in the program, these replace the C library's functions for every library of the
// process. free stays the C library's: every block comes from its heap.
extern "C" {
void* malloc(size_t size) { return FailsNow() ? nullptr : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return FailsNow() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, size_t size) { return FailsNow() ? nullptr : __libc_realloc(block, size); }

void* memalign(size_t alignment, size_t size) { return FailsNow() ? nullptr : __libc_memalign(alignment, size); }

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** block, size_t alignment, size_t size)
{
    void* allocated = memalign(alignment, size);
    if (allocated == nullptr)
        return ENOMEM;
    *block = allocated;
    return 0;
}

void* valloc(size_t size) { return FailsNow() ? nullptr : __libc_valloc(size); }

void* pvalloc(size_t size) { return FailsNow() ? nullptr : __libc_pvalloc(size); }
}
