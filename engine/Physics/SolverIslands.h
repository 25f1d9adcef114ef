#pragma once

#include "engine/Physics/IslandSolver.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

class btCollisionWorld;
class btDispatcher;

namespace JPH {

/// The awake islands of one step and the groups the solver solves them in. Only manifolds
/// with contact points belong to an island (an empty one may join bodies of two islands).
/// Islands with at least a threshold of contact points, no kinematic body and no
/// constraint are large: each is a group of its own, solved on several threads. The
/// others are batched, consecutive islands until they have enough manifolds and
/// constraints, except that every island with a kinematic body joins one group: a
/// kinematic body may touch several islands, and Bullet's solver marks the bodies it
/// solves. Groups and their order depend on the islands' contents only.
class SolverIslands final : public btSimulationIslandManager::IslandCallback
{
public:
    /// Builds the islands (Bullet's island manager also puts islands to sleep here) and the groups.
    void Build(btSimulationIslandManager& ioManager, btCollisionWorld& ioWorld, btDispatcher& ioDispatcher,
        btTypedConstraint* const* inConstraints, int inNumConstraints, int inMinContactsToSplit, int inMinGroupSize);

    /// Large islands, the most manifolds first.
    const std::vector<IslandSolver::Group>& GetLargeGroups() const { return mLargeGroups; }
    /// Groups solved whole, the largest first.
    const std::vector<IslandSolver::Group>& GetSmallGroups() const { return mSmallGroups; }

    void processIsland(btCollisionObject** inBodies, int inNumBodies, btPersistentManifold** inManifolds,
        int inNumManifolds, int inIslandId) override;

private:
    struct Range
    {
        int mBegin = 0;
        int mEnd = 0;
        int Size() const { return mEnd - mBegin; }
    };

    struct Island
    {
        Range mBodies;
        Range mManifolds;
        Range mConstraints;
        int mNumContacts = 0;
        bool mTouchesKinematic = false;
    };

    struct GroupRanges
    {
        Range mBodies;
        Range mManifolds;
        Range mConstraints;
        int mSize = 0;
    };

    void AssignConstraints(btTypedConstraint* const* inConstraints, int inNumConstraints);
    void MakeGroups(int inMinContactsToSplit, int inMinGroupSize);
    void AppendIsland(const Island& inIsland, GroupRanges& ioGroup);
    void CloseGroup(GroupRanges& ioGroup, std::vector<GroupRanges>& ioGroups);
    std::vector<IslandSolver::Group> ToGroups(std::vector<GroupRanges>& ioRanges);

    std::vector<Island> mIslands;
    std::vector<int> mIslandOfId;
    std::vector<btCollisionObject*> mBodies;
    std::vector<btPersistentManifold*> mManifolds;
    std::vector<btTypedConstraint*> mConstraints;
    std::vector<btCollisionObject*> mGroupBodies;
    std::vector<btPersistentManifold*> mGroupManifolds;
    std::vector<btTypedConstraint*> mGroupConstraints;
    std::vector<IslandSolver::Group> mLargeGroups;
    std::vector<IslandSolver::Group> mSmallGroups;
};

} // namespace JPH
