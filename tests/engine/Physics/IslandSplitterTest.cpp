// The split assignment of a large island's manifolds.

#include "engine/Physics/IslandSplitter.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace JPH;

namespace {

// Bodies and the manifolds between them, numbered as a world numbers its objects.
class Island
{
public:
    int AddBody(btScalar inMass, bool inKinematic = false)
    {
        auto body = std::make_unique<btRigidBody>(inMass, nullptr, &mShape);
        if (inKinematic)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setWorldArrayIndex(int(mBodies.size()));
        mBodies.push_back(std::move(body));
        return int(mBodies.size()) - 1;
    }

    void Touch(int inBodyA, int inBodyB)
    {
        mManifolds.push_back(std::make_unique<btPersistentManifold>(
            mBodies[size_t(inBodyA)].get(), mBodies[size_t(inBodyB)].get(), 0, btScalar(0.02), btScalar(0.02)));
        mManifoldPointers.push_back(mManifolds.back().get());
    }

    // A chain of inLength dynamic bodies, each touching the next; returns the first.
    int AddChain(int inLength)
    {
        const int first = AddBody(1);
        for (int i = 1; i < inLength; ++i)
            Touch(AddBody(1) - 1, first + i);
        return first;
    }

    IslandSplitter Split()
    {
        IslandSplitter splitter;
        splitter.Split(mManifoldPointers.data(), int(mManifoldPointers.size()), int(mBodies.size()));
        return splitter;
    }

    // The manifolds of each split, in solving order.
    static std::vector<std::vector<uint32_t>> SplitsOf(const IslandSplitter& inSplitter)
    {
        std::vector<std::vector<uint32_t>> splits;
        for (int split = 0; split < inSplitter.GetNumSplits(); ++split)
            splits.emplace_back(inSplitter.GetOrder().begin() + inSplitter.SplitBegin(split),
                inSplitter.GetOrder().begin() + inSplitter.SplitBegin(split + 1));
        return splits;
    }

private:
    btSphereShape mShape{btScalar(0.5)};
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
    std::vector<std::unique_ptr<btPersistentManifold>> mManifolds;
    std::vector<btPersistentManifold*> mManifoldPointers;
};

std::vector<uint32_t> Range(uint32_t inBegin, uint32_t inEnd, uint32_t inStep = 1)
{
    std::vector<uint32_t> values;
    for (uint32_t i = inBegin; i < inEnd; i += inStep)
        values.push_back(i);
    return values;
}

constexpr int cMin = IslandSplitter::cMinManifoldsPerSplit;

} // namespace

TEST(IslandSplitter, ManifoldsOfAChainAlternateBetweenTwoSplits)
{
    Island island;
    island.AddChain(2 * cMin + 1);
    const IslandSplitter splitter = island.Split();
    ASSERT_EQ(splitter.GetNumSplits(), 2);
    EXPECT_FALSE(splitter.IsSerial(1));
    EXPECT_EQ(
        Island::SplitsOf(splitter), (std::vector<std::vector<uint32_t>>{Range(0, 2 * cMin, 2), Range(1, 2 * cMin, 2)}));
}

TEST(IslandSplitter, StaticBodiesTakeNoSplit)
{
    // Every body rests on one static floor: all manifolds can be solved at once.
    Island island;
    const int floor = island.AddBody(0);
    for (int i = 0; i < cMin; ++i)
        island.Touch(floor, island.AddBody(1));
    const IslandSplitter splitter = island.Split();
    ASSERT_EQ(splitter.GetNumSplits(), 1);
    EXPECT_FALSE(splitter.IsSerial(0));
    EXPECT_EQ(Island::SplitsOf(splitter).front(), Range(0, uint32_t(cMin)));
}

TEST(IslandSplitter, KinematicContactsAndSmallSplitsAreSolvedLastOnOneThread)
{
    // Pairs of bodies that fill the first split, a chain of three whose second manifold
    // alone would make a split, and a kinematic body on that chain.
    Island island;
    for (int i = 0; i < cMin; ++i)
        island.AddChain(2);
    const int chain = island.AddChain(3);
    island.Touch(island.AddBody(0, true), chain);
    const IslandSplitter splitter = island.Split();
    ASSERT_EQ(splitter.GetNumSplits(), 2);
    EXPECT_TRUE(splitter.IsSerial(1));
    EXPECT_EQ(Island::SplitsOf(splitter),
        (std::vector<std::vector<uint32_t>>{Range(0, uint32_t(cMin + 1)), {uint32_t(cMin + 1), uint32_t(cMin + 2)}}));
}
