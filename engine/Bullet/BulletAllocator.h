#pragma once

#include <cstdint>

namespace JPH {

/// Bullet's heap: its allocations go through the engine's allocation hook, and one that
/// fails throws std::bad_alloc instead of handing Bullet a null pointer, which it would use.
/// Bullet's code is not written to be left by an exception: a structure that it was changing
/// (a hash table, a tree) may be left half changed, so every such throw is counted, for the
/// callers to tell that Bullet's state can no longer be trusted.
class BulletAllocator
{
public:
    /// Installs the hook for the whole process; later calls do nothing. Blocks that Bullet
    /// allocated before go back through the same heap.
    static void Install();

    /// Throws counted since the process started, from any thread.
    static uint64_t GetFailureCount();

    /// Counts an exception that is about to leave one of the engine's callbacks in the middle
    /// of a Bullet operation, as a failed Bullet allocation is counted.
    static void CountFailure();
};

} // namespace JPH
