#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Collision/BroadPhaseLayer.h"
#include "engine/Core/Memory.h"
#include "engine/Math/MathTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace JPH {

class Body;
class BodyCreationSettings;

/// Reader-writer mutex of the body locks.
using SharedMutex = std::shared_mutex;

/// The body table of a physics system: fixed-size, with a free list of slots and a
/// sequence number per slot, and a fixed array of shared mutexes that bodies share by
/// index (striped locking).
class BodyManager
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// An empty table; call Init before use.
    BodyManager() = default;
    /// Not copyable: it owns its bodies.
    BodyManager(const BodyManager&) = delete;
    BodyManager& operator=(const BodyManager&) = delete;
    /// Destroys the bodies still in the table.
    ~BodyManager();

    /// inNumBodyMutexes 0 picks a default; the count is rounded up to a power of two.
    void Init(uint inMaxBodies, uint inNumBodyMutexes);

    /// Bodies that exist now (created and not yet freed); thread-safe.
    uint GetNumBodies() const;

    /// Creates a body in a free slot; null when the table is full.
    Body* AllocateBody(const BodyCreationSettings& inSettings, BroadPhaseLayer inBroadPhaseLayer);
    /// Frees the slot; the caller has taken the body out of the simulation.
    void FreeBody(const BodyID& inBodyID);

    /// The body with exactly this id (index and sequence number), or null.
    Body* TryGetBody(const BodyID& inBodyID) const;

    /// The mutex that guards the body's slot; other slots share it.
    SharedMutex& GetMutexForBody(const BodyID& inBodyID) const
    {
        return mMutexes[inBodyID.GetIndex() & (mNumMutexes - 1)];
    }

    /// Takes every body mutex shared, in index order, so that no body changes meanwhile.
    void LockAllShared() const;
    /// Releases what LockAllShared took.
    void UnlockAllShared() const;

    /// Every slot of the table, in index order (null for free slots).
    const std::vector<std::atomic<Body*>>& GetBodies() const { return mBodies; }

private:
    mutable std::mutex mTableMutex;
    std::vector<std::atomic<Body*>> mBodies;
    std::vector<uint8> mSequenceNumbers;
    /// Freed slots, reused last in first out; slots never used start at mNumUsedSlots.
    std::vector<uint32> mFreeSlots;
    uint32 mNumUsedSlots = 0;
    uint32 mNumBodies = 0;
    std::unique_ptr<SharedMutex[]> mMutexes;
    uint mNumMutexes = 0;
};

} // namespace JPH
