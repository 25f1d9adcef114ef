/*
 * Hands out bodies by id from a table whose size is fixed by Init, which has to run before slots
 * or body mutexes are used. AllocateBody reserves a slot under mTableMutex, builds the body
 * outside that lock and publishes it with a release store; TryGetBody takes no lock and pairs an
 * acquire load with that store. FreeBody goes the other way, clearing the slot before it becomes
 * available for reuse.
 */
#include "engine/Body/BodyManager.h"

#include "engine/Body/Body.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace JPH {

BodyManager::~BodyManager()
{
    for (std::atomic<Body*>& slot : mBodies)
        delete slot.exchange(nullptr);
}

void BodyManager::Init(uint inMaxBodies, uint inNumBodyMutexes)
{
    const uint maxBodies = std::min<uint>(inMaxBodies, BodyID::cMaxBodyIndex);
    mBodies = std::vector<std::atomic<Body*>>(maxBodies);
    mSequenceNumbers.assign(maxBodies, 0);
    mFreeSlots.clear();
    mNumUsedSlots = 0;
    mNumBodies = 0;

    uint numMutexes = inNumBodyMutexes;
    // hardware_concurrency may return 0, which counts as 1 here. With 12 threads the default is
    // 24, which bit_ceil turns into 32, so that GetMutexForBody can pick a mutex by masking the
    // index.
    if (numMutexes == 0)
        numMutexes = std::clamp(2 * std::max(1u, std::thread::hardware_concurrency()), 8u, 512u);
    mNumMutexes = std::bit_ceil(numMutexes);
    mMutexes = std::make_unique<SharedMutex[]>(mNumMutexes);
}

uint BodyManager::GetNumBodies() const
{
    std::lock_guard lock(mTableMutex);
    return mNumBodies;
}

Body* BodyManager::AllocateBody(const BodyCreationSettings& inSettings, BroadPhaseLayer inBroadPhaseLayer)
{
    uint32 index;
    {
        std::lock_guard lock(mTableMutex);
        if (!mFreeSlots.empty())
        {
            index = mFreeSlots.back();
            mFreeSlots.pop_back();
        }
        else if (mNumUsedSlots < mBodies.size())
            index = mNumUsedSlots++;
        else
            return nullptr;
        ++mNumBodies;
    }
    // The slot is ours alone until the body is published in it.
    Body* body = new Body(BodyID(index, mSequenceNumbers[index]), inSettings);
    body->mBroadPhaseLayer = inBroadPhaseLayer;
    mBodies[index].store(body, std::memory_order_release);
    return body;
}

void BodyManager::FreeBody(const BodyID& inBodyID)
{
    Body* body = TryGetBody(inBodyID);
    if (body == nullptr)
        return;
    // Copied before the delete, so the code below does not read inBodyID again, even if it refers
    // to the id inside the body.
    const uint32 index = inBodyID.GetIndex();
    mBodies[index].store(nullptr, std::memory_order_release);
    delete body;

    std::lock_guard lock(mTableMutex);
    // A new sequence number, so that the old id finds nothing once the slot is taken again.
    ++mSequenceNumbers[index];
    mFreeSlots.push_back(index);
    --mNumBodies;
}

void BodyManager::LockAllShared() const
{
    for (uint i = 0; i < mNumMutexes; ++i)
        mMutexes[i].lock_shared();
}

void BodyManager::UnlockAllShared() const
{
    for (uint i = mNumMutexes; i > 0; --i)
        mMutexes[i - 1].unlock_shared();
}

Body* BodyManager::TryGetBody(const BodyID& inBodyID) const
{
    if (inBodyID.IsInvalid())
        return nullptr;
    const uint32 index = inBodyID.GetIndex();
    if (index >= mBodies.size())
        return nullptr;
    Body* body = mBodies[index].load(std::memory_order_acquire);
    if (body == nullptr || body->GetID() != inBodyID)
        return nullptr;
    return body;
}

} // namespace JPH
