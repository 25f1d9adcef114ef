#include "engine/Physics/IslandSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace JPH {

void IslandSolver::Solve(const Group& inGroup, const btContactSolverInfo& inInfo)
{
    solveGroup(inGroup.mBodies, inGroup.mNumBodies, inGroup.mManifolds, inGroup.mNumManifolds, inGroup.mConstraints,
        inGroup.mNumConstraints, inInfo, nullptr, nullptr);
}

void IslandSolver::SetUp(const Group& inGroup, const btContactSolverInfo& inInfo)
{
    solveGroupCacheFriendlySetup(inGroup.mBodies, inGroup.mNumBodies, inGroup.mManifolds, inGroup.mNumManifolds,
        inGroup.mConstraints, inGroup.mNumConstraints, inInfo, nullptr);
}

void IslandSolver::Finish(const Group& inGroup, const btContactSolverInfo& inInfo)
{
    solveGroupCacheFriendlyFinish(inGroup.mBodies, inGroup.mNumBodies, inInfo);
}

void IslandSolver::convertContacts(
    btPersistentManifold** inManifolds, int inNumManifolds, const btContactSolverInfo& inInfo)
{
    mManifoldRows.clear();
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
        rows.mBodyA = hasRows ? m_tmpSolverContactConstraintPool[rows.mContactBegin].m_solverBodyIdA : -1;
        rows.mBodyB = hasRows ? m_tmpSolverContactConstraintPool[rows.mContactBegin].m_solverBodyIdB : -1;
        mManifoldRows.push_back(rows);
    }
}

void IslandSolver::SolveVelocities(const ManifoldRows& inRows)
{
    if (inRows.mContactBegin == inRows.mContactEnd)
        return;
    btSolverBody& bodyA = m_tmpSolverBodyPool[inRows.mBodyA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[inRows.mBodyB];
    for (int i = inRows.mContactBegin; i < inRows.mContactEnd; ++i)
        resolveSingleConstraintRowLowerLimit(bodyA, bodyB, m_tmpSolverContactConstraintPool[i]);
    // Friction is bounded by the normal impulse of its contact, as in Bullet's iterations.
    for (int i = inRows.mFrictionBegin; i < inRows.mFrictionEnd; ++i)
    {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[i];
        const btScalar normalImpulse = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (normalImpulse > btScalar(0))
        {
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
            const btScalar magnitude = btMin(row.m_friction * normalImpulse, row.m_friction);
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            resolveSingleConstraintRowGeneric(bodyA, bodyB, row);
        }
    }
}

void IslandSolver::SolvePenetration(const ManifoldRows& inRows)
{
    for (int i = inRows.mContactBegin; i < inRows.mContactEnd; ++i)
        SolvePenetrationRow(m_tmpSolverContactConstraintPool[i]);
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
            const btScalar rowResidual =
                SolvePenetrationRow(m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[i]]);
            residual += rowResidual * rowResidual;
        }
        if (residual <= inInfo.m_leastSquaresResidualThreshold)
            break;
    }
}

btScalar IslandSolver::SolvePenetrationRow(btSolverConstraint& ioRow)
{
    // The push impulse of one contact row against the push and turn velocities, clamped at
    // the lower limit; Bullet's own version also counts the calls in a global.
    if (ioRow.m_rhsPenetration == btScalar(0))
        return 0;
    btSolverBody& bodyA = m_tmpSolverBodyPool[ioRow.m_solverBodyIdA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[ioRow.m_solverBodyIdB];
    btScalar deltaImpulse = ioRow.m_rhsPenetration - btScalar(ioRow.m_appliedPushImpulse) * ioRow.m_cfm;
    const btScalar deltaVelocityA = ioRow.m_contactNormal1.dot(bodyA.internalGetPushVelocity()) +
        ioRow.m_relpos1CrossNormal.dot(bodyA.internalGetTurnVelocity());
    const btScalar deltaVelocityB = ioRow.m_contactNormal2.dot(bodyB.internalGetPushVelocity()) +
        ioRow.m_relpos2CrossNormal.dot(bodyB.internalGetTurnVelocity());
    deltaImpulse -= deltaVelocityA * ioRow.m_jacDiagABInv;
    deltaImpulse -= deltaVelocityB * ioRow.m_jacDiagABInv;
    const btScalar sum = btScalar(ioRow.m_appliedPushImpulse) + deltaImpulse;
    if (sum < ioRow.m_lowerLimit)
    {
        deltaImpulse = ioRow.m_lowerLimit - ioRow.m_appliedPushImpulse;
        ioRow.m_appliedPushImpulse = ioRow.m_lowerLimit;
    }
    else
        ioRow.m_appliedPushImpulse = sum;
    bodyA.internalApplyPushImpulse(
        ioRow.m_contactNormal1 * bodyA.internalGetInvMass(), ioRow.m_angularComponentA, deltaImpulse);
    bodyB.internalApplyPushImpulse(
        ioRow.m_contactNormal2 * bodyB.internalGetInvMass(), ioRow.m_angularComponentB, deltaImpulse);
    return deltaImpulse * (btScalar(1) / ioRow.m_jacDiagABInv);
}

} // namespace JPH
