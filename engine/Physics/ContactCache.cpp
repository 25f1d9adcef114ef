/*
 * Decides whether a pair's contact points from the last full computation can still serve, by
 * comparing the current transform of body 0 relative to body 1 with the one saved on each
 * manifold. The constructor takes the current transform, TryReuse compares it and moves the
 * points, and after a fresh computation Remember saves that same transform for later steps.
 */
#include "engine/Physics/ContactCache.h"

#include "engine/Physics/TrackedManifold.h"

#include <cmath>

namespace JPH {

namespace {

// Moves the manifold's points with its bodies: normals turn with body B, then Bullet recomputes
// positions and distances from the body-local anchors and drops points that moved apart.
void FollowBodies(TrackedManifold& ioManifold)
{
    const btTransform& transformA = ioManifold.getBody0()->getWorldTransform();
    const btTransform& transformB = ioManifold.getBody1()->getWorldTransform();
    if (ioManifold.getNumContacts() > 0)
    {
        // The turn covers only the rotation since mBasisOfB was last set. It comes before the
        // refresh because refreshContactPoints measures distances along the normals.
        const btMatrix3x3 turn = transformB.getBasis().timesTranspose(ioManifold.mBasisOfB);
        for (int i = 0; i < ioManifold.getNumContacts(); ++i)
        {
            btVector3& normal = ioManifold.getContactPoint(i).m_normalWorldOnB;
            normal = turn * normal;
        }
        ioManifold.refreshContactPoints(transformA, transformB);
    }
    // mRelativePosition and mRelativeBasis are left alone here, so slow drift adds up against the
    // limits instead of starting from zero at each reuse.
    ioManifold.mBasisOfB = transformB.getBasis();
}

} // namespace

ContactCache::ContactCache(const btCollisionObject& inObject0, const btCollisionObject& inObject1)
{
    const btTransform& transform0 = inObject0.getWorldTransform();
    const btTransform& transform1 = inObject1.getWorldTransform();
    // A vector times a matrix multiplies by the transpose, which brings the world offset into body
    // 1's frame; bodies that move as one keep the same values.
    mRelativePosition = (transform0.getOrigin() - transform1.getOrigin()) * transform1.getBasis();
    mRelativeBasis = transform1.getBasis().transposeTimes(transform0.getBasis());
}

// The trace of the rotation between two relative bases is 1 + 2 cos(angle).
bool ContactCache::IsCloseTo(const TrackedManifold& inManifold) const
{
    // At 1 degree this is about 2.9997. Equal bases give 3, and a larger angle gives less.
    static const btScalar minTrace = 1 + 2 * std::cos(cMaxDeltaAngle);
    if ((mRelativePosition - inManifold.mRelativePosition).length2() >= cMaxDeltaPosition * cMaxDeltaPosition)
        return false;
    const btMatrix3x3& remembered = inManifold.mRelativeBasis;
    const btScalar trace = mRelativeBasis[0].dot(remembered[0]) + mRelativeBasis[1].dot(remembered[1]) +
        mRelativeBasis[2].dot(remembered[2]);
    return trace > minTrace;
}

bool ContactCache::TryReuse(const btAlignedObjectArray<btPersistentManifold*>& inManifolds) const
{
    if (inManifolds.size() == 0)
        return false;
    for (int m = 0; m < inManifolds.size(); ++m)
    {
        const TrackedManifold& manifold = TrackedManifold::Of(inManifolds[m]);
        if (!manifold.mReusable || !IsCloseTo(manifold))
            return false;
    }
    // Starts only after every manifold has passed, so a refusal leaves none half moved.
    for (int m = 0; m < inManifolds.size(); ++m)
        FollowBodies(TrackedManifold::Of(inManifolds[m]));
    return true;
}

void ContactCache::Remember(const btAlignedObjectArray<btPersistentManifold*>& inManifolds) const
{
    for (int m = 0; m < inManifolds.size(); ++m)
    {
        TrackedManifold& manifold = TrackedManifold::Of(inManifolds[m]);
        manifold.mReusable = true;
        manifold.mRelativePosition = mRelativePosition;
        manifold.mRelativeBasis = mRelativeBasis;
        manifold.mBasisOfB = manifold.getBody1()->getWorldTransform().getBasis();
    }
}

} // namespace JPH
