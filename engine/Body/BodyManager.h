#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Core/Memory.h"
#include "engine/Math/MathTypes.h"
#include "engine/Physics/BroadPhaseLayer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace JPH {

class Body;
class BodyCreationSettings;

using SharedMutex = std::shared_mutex;

// The body table of a physics system: fixed-size, with a free list of slots and a
// sequence number per slot, and a fixed array of shared mutexes that bodies share by
// index (striped locking).
class BodyManager
{
public:
    JPH_OVERRIDE_NEW_DELETE

    BodyManager() = default;
    BodyManager(const BodyManager&) = delete;
    BodyManager& operator=(const BodyManager&) = delete;
    ~BodyManager();

    // inNumBodyMutexes 0 picks a default; the count is rounded up to a power of two.
    void Init(uint inMaxBodies, uint inNumBodyMutexes);

    uint GetNumBodies() const;

    // Creates a body in a free slot; null when the table is full.
    Body* AllocateBody(const BodyCreationSettings& inSettings, BroadPhaseLayer inBroadPhaseLayer);
    // Frees the slot; the caller has taken the body out of the simulation.
    void FreeBody(const BodyID& inBodyID);

    // The body with exactly this id (index and sequence number), or null.
    Body* TryGetBody(const BodyID& inBodyID) const;

    SharedMutex& GetMutexForBody(const BodyID& inBodyID) const
    {
        return mMutexes[inBodyID.GetIndex() & (mNumMutexes - 1)];
    }

    // Takes every body mutex shared, in index order, and gives them back.
    void LockAllShared() const;
    void UnlockAllShared() const;

    // Every slot of the table, in index order (null for free slots).
    const std::vector<std::atomic<Body*>>& GetBodies() const { return mBodies; }

private:
    mutable std::mutex mTableMutex;
    std::vector<std::atomic<Body*>> mBodies;
    std::vector<uint8> mSequenceNumbers;
    // Freed slots, reused last in first out; slots never used start at mNumUsedSlots.
    std::vector<uint32> mFreeSlots;
    uint32 mNumUsedSlots = 0;
    uint32 mNumBodies = 0;
    std::unique_ptr<SharedMutex[]> mMutexes;
    uint mNumMutexes = 0;
};

} // namespace JPH
