/*
 * Runs Bullet's contact solver on a group of islands, either in one solveGroup call or in pieces
 * that several threads call for one large island. In the second case the island's solver holds the
 * solver bodies while scratch solvers hold the rows, and the warm start and iterations read rows
 * from one object and change bodies in the other. The two fit together because the scratch pools
 * copy the island's body slots, so a body index means the same in both. The pieces must run in
 * order: bodies, manifolds, warm start, iterations, write-back.
 */
#include "engine/Physics/IslandSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace JPH {

void IslandSolver::Solve(const Group& inGroup, const btContactSolverInfo& inInfo)
{
    // solveGroup reaches the convertContacts override, which only appends, so entries of an
    // earlier group would otherwise stay in the list.
    mManifoldRows.clear();
    solveGroup(inGroup.mBodies, inGroup.mNumBodies, inGroup.mManifolds, inGroup.mNumManifolds, inGroup.mConstraints,
        inGroup.mNumConstraints, inInfo, nullptr, nullptr);
}

void IslandSolver::BeginSetUp(int inNumBodies, const btContactSolverInfo& inInfo)
{
    // Body i of the island gets slot i and the fixed body the slot after the last: with 600
    // bodies, slots 0 to 599 and 600. Sizing the pool here lets TakeBodies fill slots without
    // moving the array.
    m_tmpSolverBodyPool.resizeNoInitialize(inNumBodies + 1);
    m_fixedBodyId = inNumBodies;
    initSolverBody(&m_tmpSolverBodyPool[m_fixedBodyId], nullptr, inInfo.m_timeStep);
    mManifoldRows.clear();
}

void IslandSolver::ConvertBodies(btCollisionObject** inBodies, int inNumBodies, const btContactSolverInfo& inInfo)
{
    convertBodies(inBodies, inNumBodies, inInfo);
}

void IslandSolver::TakeBodies(const IslandSolver& inScratch, btCollisionObject** inBodies, int inFirst, int inNumBodies)
{
    for (int i = 0; i < inNumBodies; ++i)
    {
        m_tmpSolverBodyPool[inFirst + i] = inScratch.m_tmpSolverBodyPool[i];
        // The conversion numbered the bodies from 0 within the scratch pool. Contact conversion
        // finds a solver body by this id, so it must name the island's slot: body 3 of a chunk
        // that starts at 256 becomes 259.
        inBodies[i]->setCompanionId(inFirst + i);
    }
}

// Copies the bodies with the fixed one, since Bullet's contact conversion looks bodies up in the
// pool of the solver it runs on. All bodies must have been taken by the island's solver before
// this. Calling it again drops the rows converted so far.
void IslandSolver::BeginConversion(const IslandSolver& inIsland)
{
    const int numBodies = inIsland.m_tmpSolverBodyPool.size();
    m_tmpSolverBodyPool.resizeNoInitialize(numBodies);
    for (int i = 0; i < numBodies; ++i)
        m_tmpSolverBodyPool[i] = inIsland.m_tmpSolverBodyPool[i];
    m_fixedBodyId = inIsland.m_fixedBodyId;
    m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
    mManifoldRows.clear();
}

void IslandSolver::ConvertManifolds(
    btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo)
{
    convertContacts(inManifolds, inNumManifolds, inInfo);
}

IslandSolver::RowCounts IslandSolver::GetRowCounts() const
{
    // Counts taken before and after a conversion bracket what it appended: 40 contacts before and
    // 52 after mean rows 40 to 51.
    return {m_tmpSolverContactConstraintPool.size(), m_tmpSolverContactFrictionConstraintPool.size(),
        m_tmpSolverContactRollingFrictionConstraintPool.size(), int(mManifoldRows.size())};
}

void IslandSolver::WarmStart(const ManifoldRows& inRows, IslandSolver& ioBodies)
{
    // Without rows the body indices are -1, so this test has to come before the pool lookups.
    if (inRows.mContactBegin == inRows.mContactEnd)
        return;
    btSolverBody& bodyA = ioBodies.m_tmpSolverBodyPool[inRows.mBodyA];
    btSolverBody& bodyB = ioBodies.m_tmpSolverBodyPool[inRows.mBodyB];
    // The linear part is scaled by inverse mass here, while the angular component already contains
    // the inverse inertia. Rolling rows are not applied in the warm start.
    const auto apply = [&](const btSolverConstraint& inRow) {
        bodyA.internalApplyImpulse(
            inRow.m_contactNormal1 * bodyA.internalGetInvMass(), inRow.m_angularComponentA, inRow.m_appliedImpulse);
        bodyB.internalApplyImpulse(
            inRow.m_contactNormal2 * bodyB.internalGetInvMass(), inRow.m_angularComponentB, inRow.m_appliedImpulse);
    };
    for (int i = inRows.mContactBegin; i < inRows.mContactEnd; ++i)
        apply(m_tmpSolverContactConstraintPool[i]);
    for (int i = inRows.mFrictionBegin; i < inRows.mFrictionEnd; ++i)
        apply(m_tmpSolverContactFrictionConstraintPool[i]);
}

void IslandSolver::FinishBodies(int inBegin, int inEnd, const btContactSolverInfo& inInfo)
{
    // Reads the island's own body pool, so it has to run before EndFinish empties it.
    writeBackBodies(inBegin, inEnd, inInfo);
}

void IslandSolver::FinishContacts(const RowCounts& inBegin, const RowCounts& inEnd, const btContactSolverInfo& inInfo)
{
    // The stored impulses feed the next step's warm start, so they are written only when that is
    // on. Bullet finds the friction impulses through each contact row's friction index, which is
    // why the contact range is enough.
    if (inInfo.m_solverMode & SOLVER_USE_WARMSTARTING)
        writeBackContacts(inBegin.mContacts, inEnd.mContacts, inInfo);
}

void IslandSolver::EndFinish()
{
    // Shrinking to zero keeps the pools' memory for the next island. The scratch solvers' rows are
    // emptied in BeginConversion instead.
    m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(0);
    m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    mManifoldRows.clear();
}

// Brackets each convertContact call with the pool sizes to learn which rows it appended. If the
// contact pool grows from 12 to 15, the manifold owns contact rows 12, 13 and 14.
void IslandSolver::convertContacts(
    btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo)
{
    for (int i = 0; i < inNumManifolds; ++i)
    {
        ManifoldRows rows;
        rows.mContactBegin = m_tmpSolverContactConstraintPool.size();
        rows.mFrictionBegin = m_tmpSolverContactFrictionConstraintPool.size();
        rows.mRollingBegin = m_tmpSolverContactRollingFrictionConstraintPool.size();
        convertContact(inManifolds[i], inInfo);
        rows.mContactEnd = m_tmpSolverContactConstraintPool.size();
        rows.mFrictionEnd = m_tmpSolverContactFrictionConstraintPool.size();
        rows.mRollingEnd = m_tmpSolverContactRollingFrictionConstraintPool.size();
        const bool hasRows = rows.mContactBegin != rows.mContactEnd;
        // The rows of a manifold join the same two bodies, so the first one gives the indices for
        // all.
        rows.mBodyA = hasRows ? m_tmpSolverContactConstraintPool[rows.mContactBegin].m_solverBodyIdA : -1;
        rows.mBodyB = hasRows ? m_tmpSolverContactConstraintPool[rows.mContactBegin].m_solverBodyIdB : -1;
        // A manifold without rows is recorded too, because LargeIsland::Iterate finds a manifold's
        // entry by its position in the conversion.
        mManifoldRows.push_back(rows);
    }
}

void IslandSolver::SolveVelocities(const ManifoldRows& inRows, IslandSolver& ioBodies)
{
    if (inRows.mContactBegin == inRows.mContactEnd)
        return;
    btSolverBody& bodyA = ioBodies.m_tmpSolverBodyPool[inRows.mBodyA];
    btSolverBody& bodyB = ioBodies.m_tmpSolverBodyPool[inRows.mBodyB];
    // Contacts go first because the friction and rolling limits below are taken from the impulses
    // they have just accumulated.
    for (int i = inRows.mContactBegin; i < inRows.mContactEnd; ++i)
        resolveSingleConstraintRowLowerLimit(bodyA, bodyB, m_tmpSolverContactConstraintPool[i]);
    // Friction is bounded by the normal impulse of its contact, as in Bullet's iterations.
    for (int i = inRows.mFrictionBegin; i < inRows.mFrictionEnd; ++i)
    {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[i];
        const btScalar normalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (normalImpulse > btScalar(0))
        {
            // With friction 0.5 and a normal impulse of 4 the row may accumulate between -2 and 2.
            // The limits are renewed in each iteration, as the normal impulse changes.
            row.m_lowerLimit = -(row.m_friction * normalImpulse);
            row.m_upperLimit = row.m_friction * normalImpulse;
            resolveSingleConstraintRowGeneric(bodyA, bodyB, row);
        }
    }
    for (int i = inRows.mRollingBegin; i < inRows.mRollingEnd; ++i)
    {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[i];
        const btScalar normalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (normalImpulse > btScalar(0))
        {
            // The limit grows with the normal impulse but stops at the coefficient: for 0.1, an
            // impulse of 0.5 gives 0.05 and an impulse of 3 gives 0.1.
            const btScalar magnitude = btMin(row.m_friction * normalImpulse, row.m_friction);
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            resolveSingleConstraintRowGeneric(bodyA, bodyB, row);
        }
    }
}

void IslandSolver::SolvePenetration(const ManifoldRows& inRows, IslandSolver& ioBodies)
{
    if (inRows.mContactBegin == inRows.mContactEnd)
        return;
    btSolverBody& bodyA = ioBodies.m_tmpSolverBodyPool[inRows.mBodyA];
    btSolverBody& bodyB = ioBodies.m_tmpSolverBodyPool[inRows.mBodyB];
    // The residuals are ignored: unlike the serial loop below, this path has no early stop.
    for (int i = inRows.mContactBegin; i < inRows.mContactEnd; ++i)
        SolvePenetrationRow(m_tmpSolverContactConstraintPool[i], bodyA, bodyB);
}

void IslandSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject**, int, btPersistentManifold**, int,
    btTypedConstraint**, int, const btContactSolverInfo& inInfo, btIDebugDraw*)
{
    if (!inInfo.m_splitImpulse)
        return;
    // Bullet's loop over the penetration rows, stopping early when nothing changes.
    for (int iteration = 0; iteration < inInfo.m_numIterations; ++iteration)
    {
        btScalar residual = 0;
        for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i)
        {
            btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]];
            const btScalar rowResidual = SolvePenetrationRow(
                row, m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB]);
            residual += rowResidual * rowResidual;
        }
        // With a threshold of zero the loop ends early only when the summed squares are zero.
        if (residual <= inInfo.m_leastSquaresResidualThreshold)
            break;
    }
}

btScalar IslandSolver::SolvePenetrationRow(btSolverConstraint& ioRow, btSolverBody& ioBodyA, btSolverBody& ioBodyB)
{
    // The push impulse of one contact row against the push and turn velocities, clamped at
    // the lower limit; Bullet's own version also counts the calls in a global.
    if (ioRow.m_rhsPenetration == btScalar(0))
        return 0;
    // Starts from the impulse the row asks for, less the softening term, then takes off what the
    // push and turn velocities of both bodies already achieve.
    btScalar deltaImpulse = ioRow.m_rhsPenetration - btScalar(ioRow.m_appliedPushImpulse) * ioRow.m_cfm;
    const btScalar deltaVelocityA = ioRow.m_contactNormal1.dot(ioBodyA.internalGetPushVelocity()) +
        ioRow.m_relpos1CrossNormal.dot(ioBodyA.internalGetTurnVelocity());
    const btScalar deltaVelocityB = ioRow.m_contactNormal2.dot(ioBodyB.internalGetPushVelocity()) +
        ioRow.m_relpos2CrossNormal.dot(ioBodyB.internalGetTurnVelocity());
    deltaImpulse -= deltaVelocityA * ioRow.m_jacDiagABInv;
    deltaImpulse -= deltaVelocityB * ioRow.m_jacDiagABInv;
    const btScalar sum = btScalar(ioRow.m_appliedPushImpulse) + deltaImpulse;
    if (sum < ioRow.m_lowerLimit)
    {
        // Only the part down to the limit is applied, so that the total and the bodies agree. With
        // limit 0, a total of 2 and a change of -3, the change becomes -2 and the total 0.
        deltaImpulse = ioRow.m_lowerLimit - ioRow.m_appliedPushImpulse;
        ioRow.m_appliedPushImpulse = ioRow.m_lowerLimit;
    }
    else
        ioRow.m_appliedPushImpulse = sum;
    ioBodyA.internalApplyPushImpulse(
        ioRow.m_contactNormal1 * ioBodyA.internalGetInvMass(), ioRow.m_angularComponentA, deltaImpulse);
    ioBodyB.internalApplyPushImpulse(
        ioRow.m_contactNormal2 * ioBodyB.internalGetInvMass(), ioRow.m_angularComponentB, deltaImpulse);
    // Dividing by the inverse diagonal turns the impulse back into a velocity change, which the
    // caller squares as the residual.
    return deltaImpulse * (btScalar(1) / ioRow.m_jacDiagABInv);
}

} // namespace JPH
