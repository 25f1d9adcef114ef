#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace JPH {

// Bullet's sequential impulse solver for one group of islands at a time, owned by one
// thread. It either solves a group whole, in Bullet's order, or sets a group up and lets
// several threads solve the rows of its manifolds in an order of their own, manifold by
// manifold, before it finishes the group. It keeps no state outside the object: the
// penetration rows are solved without Bullet's global counter.
class IslandSolver final : public btSequentialImpulseConstraintSolver
{
public:
    // The bodies, manifolds and constraints of a group of islands.
    struct Group
    {
        btCollisionObject** mBodies = nullptr;
        int mNumBodies = 0;
        btPersistentManifold** mManifolds = nullptr;
        int mNumManifolds = 0;
        btTypedConstraint** mConstraints = nullptr;
        int mNumConstraints = 0;
    };

    // The rows of one manifold in the solver's pools and its two solver bodies (-1 when it has
    // no rows: all its points are too far apart).
    struct ManifoldRows
    {
        int mContactBegin;
        int mContactEnd;
        int mFrictionBegin;
        int mFrictionEnd;
        int mRollingBegin;
        int mRollingEnd;
        int mBodyA;
        int mBodyB;
    };

    void Solve(const Group& inGroup, const btContactSolverInfo& inInfo);

    // Solver bodies and rows of inGroup, with the warm start applied.
    void SetUp(const Group& inGroup, const btContactSolverInfo& inInfo);
    // The rows of each manifold of the group, in group order.
    const std::vector<ManifoldRows>& GetManifoldRows() const { return mManifoldRows; }
    // One iteration of a manifold's velocity rows: contacts, then their friction.
    void SolveVelocities(const ManifoldRows& inRows);
    // One iteration of a manifold's penetration rows (split impulse).
    void SolvePenetration(const ManifoldRows& inRows);
    // Writes the velocities, positions and warm-start impulses back.
    void Finish(const Group& inGroup, const btContactSolverInfo& inInfo);

protected:
    void convertContacts(
        btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** inBodies, int inNumBodies,
        btPersistentManifold** inManifolds, int inNumManifolds, btTypedConstraint** inConstraints, int inNumConstraints,
        const btContactSolverInfo& inInfo, btIDebugDraw* inDebugDrawer) override;

private:
    btScalar SolvePenetrationRow(btSolverConstraint& ioRow);

    std::vector<ManifoldRows> mManifoldRows;
};

} // namespace JPH
