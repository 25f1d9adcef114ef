#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace JPH {

/// Bullet's sequential impulse solver for one group of islands at a time. It either solves a
/// group whole on one thread, in Bullet's order, or holds a large island that several threads
/// set up, solve manifold by manifold in an order of their own, and finish. In the set-up of a
/// large island, each thread converts bodies and manifolds with a scratch solver of its own
/// (Bullet's conversions, which append to the solver's pools); the island's solver takes the
/// bodies, the rows stay with the scratch solvers. The rows do not depend on the warm start,
/// which is applied afterwards, manifold by manifold. The solver keeps no state outside the object: the
/// penetration rows are solved without Bullet's global counter.
class IslandSolver final : public btSequentialImpulseConstraintSolver
{
public:
    /// The bodies, manifolds and constraints of a group of islands.
    struct Group
    {
        btCollisionObject** mBodies = nullptr;
        int mNumBodies = 0;
        btPersistentManifold** mManifolds = nullptr;
        int mNumManifolds = 0;
        btTypedConstraint** mConstraints = nullptr;
        int mNumConstraints = 0;
    };

    /// The rows of one manifold in the solver's pools and its two solver bodies (-1 when it has
    /// no rows: all its points are too far apart).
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

    /// The sizes of the row pools and of the manifold list, where a conversion starts or ends.
    struct RowCounts
    {
        int mContacts = 0;
        int mFrictions = 0;
        int mRollings = 0;
        int mManifolds = 0;
    };

    void Solve(const Group& inGroup, const btContactSolverInfo& inInfo);

    /// The parallel set-up of a large island, in this order. The island's solver makes room
    /// for inNumBodies bodies and the fixed body.
    void BeginSetUp(int inNumBodies, const btContactSolverInfo& inInfo);
    /// A scratch solver converts bodies, the island's solver takes them at inFirst.
    void ConvertBodies(btCollisionObject** inBodies, int inNumBodies, const btContactSolverInfo& inInfo);
    void TakeBodies(const IslandSolver& inScratch, btCollisionObject** inBodies, int inFirst, int inNumBodies);
    /// A scratch solver takes a copy of the island's bodies before its first manifolds, then
    /// converts manifolds, appending their rows, which stay with it: the calls below solve a
    /// manifold's rows of this solver on the bodies of the island's solver ioBodies.
    void BeginConversion(const IslandSolver& inIsland);
    void ConvertManifolds(btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo);
    RowCounts GetRowCounts() const;
    /// The rows of each manifold converted, in the order converted.
    const std::vector<ManifoldRows>& GetManifoldRows() const { return mManifoldRows; }
    /// The warm start of one manifold: the impulses of the last step, scaled.
    void WarmStart(const ManifoldRows& inRows, IslandSolver& ioBodies);
    /// One iteration of a manifold's penetration rows (split impulse).
    void SolvePenetration(const ManifoldRows& inRows, IslandSolver& ioBodies);
    /// One iteration of a manifold's velocity rows: contacts, then their friction.
    void SolveVelocities(const ManifoldRows& inRows, IslandSolver& ioBodies);
    /// Writes the impulses of the contact rows [inBegin, inEnd) into their points.
    void FinishContacts(const RowCounts& inBegin, const RowCounts& inEnd, const btContactSolverInfo& inInfo);
    /// The island's solver writes the velocities and positions of bodies [inBegin, inEnd)
    /// back; EndFinish empties its pools.
    void FinishBodies(int inBegin, int inEnd, const btContactSolverInfo& inInfo);
    void EndFinish();

protected:
    void convertContacts(
        btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo) override;
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** inBodies, int inNumBodies,
        btPersistentManifold** inManifolds, int inNumManifolds, btTypedConstraint** inConstraints, int inNumConstraints,
        const btContactSolverInfo& inInfo, btIDebugDraw* inDebugDrawer) override;

private:
    static btScalar SolvePenetrationRow(btSolverConstraint& ioRow, btSolverBody& ioBodyA, btSolverBody& ioBodyB);

    std::vector<ManifoldRows> mManifoldRows;
};

} // namespace JPH
