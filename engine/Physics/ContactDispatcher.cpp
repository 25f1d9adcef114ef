/*
 * Picks the overlapping pairs that need a narrow phase, runs or reuses their contact computation,
 * and puts the resulting manifolds in an order based on their contents. PreparePairs fills the
 * lists of prepared and skipped pairs serially, and ProcessPair may then work on different
 * prepared pairs in parallel. Manifolds created or released on the way change the shared list
 * under mMutex and set mManifoldsChanged, which tells SortManifolds that there is work.
 * SortManifolds takes no lock, so it has to run when no pair is being processed.
 */
#include "engine/Physics/ContactDispatcher.h"

#include "engine/Body/Body.h"
#include "engine/Core/PhaseRunner.h"
#include "engine/Physics/ContactCache.h"
#include "engine/Physics/TrackedManifold.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <tuple>

namespace JPH {

namespace {

const Body* BodyOf(const btCollisionObject* inObject) { return static_cast<const Body*>(inObject->getUserPointer()); }

// Fewest manifolds worth a sorting job of their own.
constexpr size_t cMinManifoldsPerJob = 2048;

// Fewest pairs worth a job of their own when picking the pairs to look at.
constexpr size_t cMinPairsPerJob = 2048;

uint32_t IdOf(const btCollisionObject* inObject)
{
    const Body* body = BodyOf(inObject);
    // Objects without a Body all share the invalid id, so the later parts of the key have to tell
    // their manifolds apart.
    return body != nullptr ? body->GetID().GetIndexAndSequenceNumber() : BodyID::cInvalidBodyID;
}

} // namespace

// Orders manifolds by their bodies, then by the sub-shapes and position of their first point.
struct ContactDispatcher::SortKey
{
    SortKey() = default;
    explicit SortKey(btPersistentManifold* inManifold) : mManifold(inManifold)
    {
        const uint32_t id0 = IdOf(inManifold->getBody0());
        const uint32_t id1 = IdOf(inManifold->getBody1());
        // The value -2 marks a manifold without points. It sorts before the -1 that the wrappers
        // below pass for part and index, so among manifolds of the same two bodies an empty one
        // stays apart from one with a point on a whole shape.
        int part0 = -2, index0 = -2, part1 = -2, index1 = -2;
        btScalar x = 0, y = 0, z = 0;
        if (inManifold->getNumContacts() > 0)
        {
            const btManifoldPoint& point = inManifold->getContactPoint(0);
            part0 = point.m_partId0;
            index0 = point.m_index0;
            part1 = point.m_partId1;
            index1 = point.m_index1;
            x = point.m_localPointA.x();
            y = point.m_localPointA.y();
            z = point.m_localPointA.z();
        }
        mKey = std::make_tuple(id0, id1, part0, index0, part1, index1, x, y, z);
    }

    // The manifold's address takes no part in the comparison, since addresses depend on allocation
    // and can differ from run to run.
    bool operator<(const SortKey& inOther) const { return mKey < inOther.mKey; }

    std::tuple<uint32_t, uint32_t, int, int, int, int, btScalar, btScalar, btScalar> mKey;
    btPersistentManifold* mManifold = nullptr;
};

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* inConfiguration, int inPoolSize)
    : btCollisionDispatcher(inConfiguration), mManifoldPool(int(sizeof(TrackedManifold)), inPoolSize)
{
    // A fixed contact distance for every pair (the engine's speculative contact distance),
    // not one relative to the shapes' sizes.
    setDispatcherFlags(0);
}

ContactDispatcher::~ContactDispatcher() = default;

// A sensor that detects static bodies meets resting bodies too. Sensors have no contact
// response, so other bodies are told apart without looking at their Body.
bool ContactDispatcher::DetectsRestingBodies(const btCollisionObject* inObject)
{
    if (inObject->hasContactResponse())
        return false;
    const Body* body = BodyOf(inObject);
    return body != nullptr && body->IsSensor() && body->GetSensorDetectsStatic();
}

btPersistentManifold* ContactDispatcher::getNewManifold(
    const btCollisionObject* inBody0, const btCollisionObject* inBody1)
{
    // As Bullet's dispatcher does, with the breaking threshold fixed (no relative threshold)
    // and a TrackedManifold in place of a bare one.
    const btScalar processingThreshold =
        btMin(inBody0->getContactProcessingThreshold(), inBody1->getContactProcessingThreshold());
    std::lock_guard lock(mMutex);
    mManifoldsChanged = true;
    void* memory = mManifoldPool.allocate(int(sizeof(TrackedManifold)));
    // The pool has run out of room, so this manifold comes from the heap; releaseManifold tells
    // the two apart by address.
    if (memory == nullptr)
        memory = btAlignedAlloc(sizeof(TrackedManifold), 16);
    auto* manifold = new (memory) TrackedManifold(inBody0, inBody1, 0, gContactBreakingThreshold, processingThreshold);
    // The size before push_back is the index the new manifold is about to get.
    manifold->m_index1a = m_manifoldsPtr.size();
    m_manifoldsPtr.push_back(manifold);
    return manifold;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* inManifold)
{
    std::lock_guard lock(mMutex);
    mManifoldsChanged = true;
    inManifold->clearManifold();
    const int index = inManifold->m_index1a;
    // Removal takes constant time by moving the last manifold into the gap, which breaks the
    // sorted order until the next SortManifolds. With five manifolds, releasing index 1 moves the
    // one at 4 to 1, sets its m_index1a to 1 and shortens the list to four. Releasing the last one
    // swaps it with itself. All of this relies on m_index1a matching the list.
    m_manifoldsPtr.swap(index, m_manifoldsPtr.size() - 1);
    m_manifoldsPtr[index]->m_index1a = index;
    m_manifoldsPtr.pop_back();
    TrackedManifold* manifold = &TrackedManifold::Of(inManifold);
    // The object was built with placement new, so its destructor is called by hand before the
    // memory goes back to the pool or the heap.
    manifold->~TrackedManifold();
    if (mManifoldPool.validPtr(manifold))
        mManifoldPool.freeMemory(manifold);
    else
        btAlignedFree(manifold);
}

void* ContactDispatcher::allocateCollisionAlgorithm(int inSize)
{
    // An algorithm for a compound shape can create child algorithms while its pair is processed,
    // so this may be called from several threads at once.
    std::lock_guard lock(mMutex);
    return btCollisionDispatcher::allocateCollisionAlgorithm(inSize);
}

void ContactDispatcher::freeCollisionAlgorithm(void* inPointer)
{
    std::lock_guard lock(mMutex);
    btCollisionDispatcher::freeCollisionAlgorithm(inPointer);
}

bool ContactDispatcher::needsCollision(const btCollisionObject* inBody0, const btCollisionObject* inBody1)
{
    // Two resting bodies are skipped unless either one is a sensor that detects static bodies.
    // PreparePairs calls this from several jobs, so it must only read.
    if (!inBody0->isActive() && !inBody1->isActive() && !DetectsRestingBodies(inBody0) &&
        !DetectsRestingBodies(inBody1))
        return false;
    // Both directions are asked, so an exclusion known to just one of the bodies is enough to drop
    // the pair.
    return inBody0->checkCollideWith(inBody1) && inBody1->checkCollideWith(inBody0);
}

bool ContactDispatcher::PreparePairs(btOverlappingPairCache& ioPairCache, uint32_t inMaxPairs, PhaseRunner& ioRunner)
{
    // Both lists hold pointers into the pair cache's array, so they are good only until pairs are
    // added to or removed from it.
    mPreparedPairs.clear();
    mSkippedPairs.clear();
    btBroadphasePairArray& pairs = ioPairCache.getOverlappingPairArray();
    // Which pairs need a look is read on several jobs; limits and algorithms are serial.
    mNeedsCollision.resize(size_t(pairs.size()));
    ioRunner.ForEachRange("PairsToLookAt", mNeedsCollision.size(), cMinPairsPerJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
        {
            const btBroadphasePair& pair = pairs[int(i)];
            // The entries are chars because jobs write neighbouring ones at the same time; the
            // packed bits of a std::vector<bool> would share bytes between them.
            mNeedsCollision[i] = needsCollision(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        }
    });
    for (int i = 0; i < pairs.size(); ++i)
    {
        // Such a pair enters neither list and its manifolds are left untouched, so resting bodies
        // keep their contacts.
        if (!mNeedsCollision[size_t(i)])
            continue;
        btBroadphasePair& pair = pairs[i];
        btCollisionObject* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        btCollisionObject* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // The limit counts prepared pairs only. If inMaxPairs is 2 and four pairs need a look and
        // have algorithms, the first two in the array are prepared, the other two are skipped and
        // the result is false.
        if (mPreparedPairs.size() >= inMaxPairs)
        {
            // Over the limit: the pair is not looked at and keeps no contacts.
            mSkippedPairs.push_back(&pair);
            if (pair.m_algorithm != nullptr)
            {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int m = 0; m < manifolds.size(); ++m)
                    TrackedManifold::Of(manifolds[m]).ClearPoints();
            }
            continue;
        }
        if (pair.m_algorithm == nullptr)
        {
            btCollisionObjectWrapper wrap0(
                nullptr, object0->getCollisionShape(), object0, object0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wrap1(
                nullptr, object1->getCollisionShape(), object1, object1->getWorldTransform(), -1, -1);
            pair.m_algorithm = findAlgorithm(&wrap0, &wrap1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        // A pair for which no algorithm was found is in neither list. ProcessPair relies on this
        // and uses m_algorithm without a check.
        if (pair.m_algorithm != nullptr)
            mPreparedPairs.push_back(&pair);
    }
    return mSkippedPairs.empty();
}

void ContactDispatcher::ProcessPair(
    btBroadphasePair& ioPair, const btDispatcherInfo& inDispatchInfo, btManifoldArray& outManifolds)
{
    btCollisionObject* object0 = static_cast<btCollisionObject*>(ioPair.m_pProxy0->m_clientObject);
    btCollisionObject* object1 = static_cast<btCollisionObject*>(ioPair.m_pProxy1->m_clientObject);
    // getAllContactManifolds appends to the array, so whatever an earlier pair left in it has to
    // go first.
    outManifolds.resize(0);
    ioPair.m_algorithm->getAllContactManifolds(outManifolds);
    // Built before the algorithm runs, so that Remember records the transforms the points were
    // computed from.
    const ContactCache cache(*object0, *object1);
    // On reuse, outManifolds already holds the pair's manifolds with their points refreshed.
    if (cache.TryReuse(outManifolds))
        return;
    btCollisionObjectWrapper wrap0(
        nullptr, object0->getCollisionShape(), object0, object0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wrap1(
        nullptr, object1->getCollisionShape(), object1, object1->getWorldTransform(), -1, -1);
    btManifoldResult result(&wrap0, &wrap1);
    ioPair.m_algorithm->processCollision(&wrap0, &wrap1, inDispatchInfo, &result);
    // The algorithm may have created or released manifolds, so the pointers gathered before it ran
    // may no longer be valid.
    outManifolds.resize(0);
    ioPair.m_algorithm->getAllContactManifolds(outManifolds);
    cache.Remember(outManifolds);
}

void ContactDispatcher::SortManifolds(PhaseRunner& ioRunner)
{
    // Only creating or releasing a manifold sets the flag. When just the points of existing
    // manifolds change, the order from the last sort stands, even if their keys would now differ.
    if (!mManifoldsChanged)
        return;
    mManifoldsChanged = false;
    // Each key is computed once, not in every comparison.
    std::vector<SortKey>& keys = mSortKeys;
    keys.resize(size_t(m_manifoldsPtr.size()));
    ioRunner.ForEachRange("ManifoldKeys", keys.size(), cMinManifoldsPerJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
            keys[i] = SortKey(m_manifoldsPtr[int(i)]);
    });
    ioRunner.StableSort("SortManifolds", keys.begin(), keys.end(), cMinManifoldsPerJob);
    // Each manifold knows its place in the list, for releaseManifold.
    ioRunner.ForEachRange("PlaceManifolds", keys.size(), cMinManifoldsPerJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
        {
            // The keys carry the manifold pointers, so the list can be overwritten in place, with
            // each job writing only its own range.
            m_manifoldsPtr[int(i)] = keys[i].mManifold;
            m_manifoldsPtr[int(i)]->m_index1a = int(i);
        }
    });
}

} // namespace JPH
