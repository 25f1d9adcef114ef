#include "engine/Physics/SolverIslands.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>

namespace JPH {

namespace {

int IslandIdOf(const btTypedConstraint& inConstraint)
{
    const int idA = inConstraint.getRigidBodyA().getIslandTag();
    return idA >= 0 ? idA : inConstraint.getRigidBodyB().getIslandTag();
}

bool IsKinematic(const btCollisionObject* inBody) { return inBody->isKinematicObject(); }

} // namespace

void SolverIslands::Build(btSimulationIslandManager& ioManager, btCollisionWorld& ioWorld, btDispatcher& ioDispatcher,
    btTypedConstraint* const* inConstraints, int inNumConstraints, int inMinContactsToSplit, int inMinGroupSize)
{
    mIslands.clear();
    mBodies.clear();
    mManifolds.clear();
    mIslandOfId.assign(size_t(ioManager.getUnionFind().getNumElements()), -1);
    ioManager.buildAndProcessIslands(&ioDispatcher, &ioWorld, this);
    AssignConstraints(inConstraints, inNumConstraints);
    MakeGroups(inMinContactsToSplit, inMinGroupSize);
}

void SolverIslands::processIsland(btCollisionObject** inBodies, int inNumBodies, btPersistentManifold** inManifolds,
    int inNumManifolds, int inIslandId)
{
    Island island;
    island.mBodies.mBegin = int(mBodies.size());
    mBodies.insert(mBodies.end(), inBodies, inBodies + inNumBodies);
    island.mBodies.mEnd = int(mBodies.size());
    island.mManifolds.mBegin = int(mManifolds.size());
    for (int i = 0; i < inNumManifolds; ++i)
    {
        btPersistentManifold* manifold = inManifolds[i];
        if (manifold->getNumContacts() == 0)
            continue;
        mManifolds.push_back(manifold);
        island.mNumContacts += manifold->getNumContacts();
        island.mTouchesKinematic |= IsKinematic(manifold->getBody0()) || IsKinematic(manifold->getBody1());
    }
    island.mManifolds.mEnd = int(mManifolds.size());
    if (inIslandId >= 0 && size_t(inIslandId) < mIslandOfId.size())
        mIslandOfId[size_t(inIslandId)] = int(mIslands.size());
    mIslands.push_back(island);
}

void SolverIslands::AssignConstraints(btTypedConstraint* const* inConstraints, int inNumConstraints)
{
    // The enabled constraints of awake islands, island by island in the world's order.
    std::vector<std::pair<int, btTypedConstraint*>> byIsland;
    for (int i = 0; i < inNumConstraints; ++i)
    {
        btTypedConstraint* constraint = inConstraints[i];
        const int id = IslandIdOf(*constraint);
        if (!constraint->isEnabled() || id < 0 || size_t(id) >= mIslandOfId.size() || mIslandOfId[size_t(id)] < 0)
            continue;
        byIsland.emplace_back(mIslandOfId[size_t(id)], constraint);
    }
    std::stable_sort(
        byIsland.begin(), byIsland.end(), [](const auto& inA, const auto& inB) { return inA.first < inB.first; });
    mConstraints.clear();
    size_t next = 0;
    for (size_t island = 0; island < mIslands.size(); ++island)
    {
        Island& current = mIslands[island];
        current.mConstraints.mBegin = int(mConstraints.size());
        for (; next < byIsland.size() && byIsland[next].first == int(island); ++next)
        {
            btTypedConstraint* constraint = byIsland[next].second;
            mConstraints.push_back(constraint);
            current.mTouchesKinematic |=
                constraint->getRigidBodyA().isKinematicObject() || constraint->getRigidBodyB().isKinematicObject();
        }
        current.mConstraints.mEnd = int(mConstraints.size());
    }
}

void SolverIslands::AppendIsland(const Island& inIsland, GroupRanges& ioGroup)
{
    mGroupBodies.insert(
        mGroupBodies.end(), mBodies.begin() + inIsland.mBodies.mBegin, mBodies.begin() + inIsland.mBodies.mEnd);
    mGroupManifolds.insert(mGroupManifolds.end(), mManifolds.begin() + inIsland.mManifolds.mBegin,
        mManifolds.begin() + inIsland.mManifolds.mEnd);
    mGroupConstraints.insert(mGroupConstraints.end(), mConstraints.begin() + inIsland.mConstraints.mBegin,
        mConstraints.begin() + inIsland.mConstraints.mEnd);
    ioGroup.mSize += inIsland.mManifolds.Size() + inIsland.mConstraints.Size();
}

void SolverIslands::CloseGroup(GroupRanges& ioGroup, std::vector<GroupRanges>& ioGroups)
{
    ioGroup.mBodies.mEnd = int(mGroupBodies.size());
    ioGroup.mManifolds.mEnd = int(mGroupManifolds.size());
    ioGroup.mConstraints.mEnd = int(mGroupConstraints.size());
    if (ioGroup.mBodies.Size() > 0)
        ioGroups.push_back(ioGroup);
    ioGroup = GroupRanges();
    ioGroup.mBodies.mBegin = int(mGroupBodies.size());
    ioGroup.mManifolds.mBegin = int(mGroupManifolds.size());
    ioGroup.mConstraints.mBegin = int(mGroupConstraints.size());
}

void SolverIslands::MakeGroups(int inMinContactsToSplit, int inMinGroupSize)
{
    mGroupBodies.clear();
    mGroupManifolds.clear();
    mGroupConstraints.clear();
    std::vector<GroupRanges> large;
    std::vector<GroupRanges> small;
    GroupRanges group;
    const auto isLarge = [inMinContactsToSplit](const Island& inIsland) {
        return !inIsland.mTouchesKinematic && inIsland.mConstraints.Size() == 0 &&
            inIsland.mNumContacts >= inMinContactsToSplit;
    };
    for (const Island& island : mIslands)
        if (isLarge(island))
        {
            AppendIsland(island, group);
            CloseGroup(group, large);
        }
    for (const Island& island : mIslands)
    {
        if (island.mTouchesKinematic || isLarge(island))
            continue;
        AppendIsland(island, group);
        if (group.mSize > inMinGroupSize)
            CloseGroup(group, small);
    }
    CloseGroup(group, small);
    for (const Island& island : mIslands)
        if (island.mTouchesKinematic)
            AppendIsland(island, group);
    CloseGroup(group, small);

    // Largest first, so that the long ones start early; ties keep the island order.
    const auto bySize = [](const GroupRanges& inA, const GroupRanges& inB) { return inA.mSize > inB.mSize; };
    std::stable_sort(large.begin(), large.end(), bySize);
    std::stable_sort(small.begin(), small.end(), bySize);
    mLargeGroups = ToGroups(large);
    mSmallGroups = ToGroups(small);
}

std::vector<IslandSolver::Group> SolverIslands::ToGroups(std::vector<GroupRanges>& ioRanges)
{
    std::vector<IslandSolver::Group> groups;
    groups.reserve(ioRanges.size());
    for (const GroupRanges& ranges : ioRanges)
    {
        IslandSolver::Group group;
        group.mBodies = mGroupBodies.data() + ranges.mBodies.mBegin;
        group.mNumBodies = ranges.mBodies.Size();
        group.mManifolds = mGroupManifolds.data() + ranges.mManifolds.mBegin;
        group.mNumManifolds = ranges.mManifolds.Size();
        group.mConstraints = mGroupConstraints.data() + ranges.mConstraints.mBegin;
        group.mNumConstraints = ranges.mConstraints.Size();
        groups.push_back(group);
    }
    return groups;
}

} // namespace JPH
