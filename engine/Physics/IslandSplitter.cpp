/*
 * Assigns manifolds to splits greedily, using one bit mask per world object, then folds small
 * splits into the serial one and sorts the manifolds by split. The result depends on input order,
 * because each assignment sets bits that later manifolds see.
 */
#include "engine/Physics/IslandSplitter.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <array>
#include <bit>

namespace JPH {

uint32_t* IslandSplitter::MaskOf(const btCollisionObject& inBody)
{
    // As in Bullet's solver: bodies without mass that do not move get the shared fixed body.
    const btRigidBody* rigidBody = btRigidBody::upcast(&inBody);
    if (rigidBody == nullptr || rigidBody->getInvMass() == btScalar(0))
        return nullptr;
    return &mBodyMasks[size_t(inBody.getWorldArrayIndex())];
}

int IslandSplitter::SplitOf(const btPersistentManifold& inManifold)
{
    const btCollisionObject& bodyA = *inManifold.getBody0();
    const btCollisionObject& bodyB = *inManifold.getBody1();
    // A kinematic body without mass would get no mask below, yet Bullet gives it a solver body of
    // its own, so manifolds sharing it could meet in one split.
    if (bodyA.isKinematicObject() || bodyB.isKinematicObject())
        return cSerialSplit;
    uint32_t* maskA = MaskOf(bodyA);
    uint32_t* maskB = MaskOf(bodyB);
    const uint32_t used = (maskA != nullptr ? *maskA : 0u) | (maskB != nullptr ? *maskB : 0u);
    if (used == ~0u)
        return cSerialSplit;
    // Masks 0011 and 0100 combine to 0111, which gives split 3. The test above guarantees a free
    // bit, so the result is 0 to 31.
    const int split = std::countr_zero(~used);
    if (maskA != nullptr)
        *maskA |= 1u << split;
    if (maskB != nullptr)
        *maskB |= 1u << split;
    return split;
}

void IslandSplitter::Split(btPersistentManifold* const* inManifolds, int inNumManifolds, int inNumObjects)
{
    mBodyMasks.assign(size_t(inNumObjects), 0u);
    mSplitOfManifold.resize(size_t(inNumManifolds));
    std::array<int, cNumParallelSplits + 1> sizes{};
    for (int i = 0; i < inNumManifolds; ++i)
    {
        const int split = SplitOf(*inManifolds[i]);
        mSplitOfManifold[size_t(i)] = static_cast<unsigned char>(split);
        ++sizes[size_t(split)];
    }
    // Small splits cost a hand-over between threads each; their manifolds join the serial split.
    for (int split = 0; split < cNumParallelSplits; ++split)
        if (sizes[size_t(split)] < cMinManifoldsPerSplit)
        {
            sizes[cSerialSplit] += sizes[size_t(split)];
            sizes[size_t(split)] = 0;
        }
    for (unsigned char& split : mSplitOfManifold)
        if (sizes[split] == 0)
            split = cSerialSplit;

    // The manifolds in split order, in island order within a split (a counting sort).
    std::array<uint32_t, cNumParallelSplits + 1> next{};
    mSplitBegin.clear();
    uint32_t position = 0;
    for (int split = 0; split <= cSerialSplit; ++split)
    {
        if (sizes[size_t(split)] == 0)
            continue;
        mSplitBegin.push_back(position);
        next[size_t(split)] = position;
        position += uint32_t(sizes[size_t(split)]);
    }
    // The closing entry ends the last split. Sizes 100, 0 and 70 give 0, 100, 170: empty splits
    // get no number, and no manifolds give zero splits.
    mSplitBegin.push_back(position);
    mOrder.resize(size_t(inNumManifolds));
    for (int i = 0; i < inNumManifolds; ++i)
        mOrder[next[mSplitOfManifold[size_t(i)]]++] = uint32_t(i);
    mHasSerialSplit = sizes[cSerialSplit] > 0;
}

} // namespace JPH
