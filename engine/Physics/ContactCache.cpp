#include "engine/Physics/ContactCache.h"

#include "engine/Physics/TrackedManifold.h"

#include <cmath>

namespace JPH {

namespace {

// Body 0 as seen from body 1.
struct RelativeTransform
{
    RelativeTransform(const btCollisionObject& inObject0, const btCollisionObject& inObject1)
    {
        const btTransform& transform0 = inObject0.getWorldTransform();
        const btTransform& transform1 = inObject1.getWorldTransform();
        mPosition = (transform0.getOrigin() - transform1.getOrigin()) * transform1.getBasis();
        mBasis = transform1.getBasis().transposeTimes(transform0.getBasis());
    }

    // The trace of the rotation between two relative bases is 1 + 2 cos(angle).
    bool IsCloseTo(const TrackedManifold& inManifold) const
    {
        static const btScalar minTrace = 1 + 2 * std::cos(ContactCache::cMaxDeltaAngle);
        const btScalar maxDeltaPosition = ContactCache::cMaxDeltaPosition;
        if ((mPosition - inManifold.mRelativePosition).length2() >= maxDeltaPosition * maxDeltaPosition)
            return false;
        const btMatrix3x3& remembered = inManifold.mRelativeBasis;
        const btScalar trace =
            mBasis[0].dot(remembered[0]) + mBasis[1].dot(remembered[1]) + mBasis[2].dot(remembered[2]);
        return trace > minTrace;
    }

    btVector3 mPosition;
    btMatrix3x3 mBasis;
};

// Moves the manifold's points with its bodies: normals turn with body B, then Bullet recomputes
// positions and distances from the body-local anchors and drops points that moved apart.
void FollowBodies(TrackedManifold& ioManifold)
{
    const btTransform& transformA = ioManifold.getBody0()->getWorldTransform();
    const btTransform& transformB = ioManifold.getBody1()->getWorldTransform();
    if (ioManifold.getNumContacts() > 0)
    {
        const btMatrix3x3 turn = transformB.getBasis().timesTranspose(ioManifold.mBasisOfB);
        for (int i = 0; i < ioManifold.getNumContacts(); ++i)
        {
            btVector3& normal = ioManifold.getContactPoint(i).m_normalWorldOnB;
            normal = turn * normal;
        }
        ioManifold.refreshContactPoints(transformA, transformB);
    }
    ioManifold.mBasisOfB = transformB.getBasis();
}

} // namespace

bool ContactCache::TryReuse(const btCollisionObject& inObject0, const btCollisionObject& inObject1,
    const btAlignedObjectArray<btPersistentManifold*>& inManifolds)
{
    if (inManifolds.size() == 0)
        return false;
    const RelativeTransform relative(inObject0, inObject1);
    for (int m = 0; m < inManifolds.size(); ++m)
    {
        const TrackedManifold& manifold = TrackedManifold::Of(inManifolds[m]);
        if (!manifold.mReusable || !relative.IsCloseTo(manifold))
            return false;
    }
    for (int m = 0; m < inManifolds.size(); ++m)
        FollowBodies(TrackedManifold::Of(inManifolds[m]));
    return true;
}

void ContactCache::Remember(const btCollisionObject& inObject0, const btCollisionObject& inObject1,
    const btAlignedObjectArray<btPersistentManifold*>& inManifolds)
{
    const RelativeTransform relative(inObject0, inObject1);
    for (int m = 0; m < inManifolds.size(); ++m)
    {
        TrackedManifold& manifold = TrackedManifold::Of(inManifolds[m]);
        manifold.mReusable = true;
        manifold.mRelativePosition = relative.mPosition;
        manifold.mRelativeBasis = relative.mBasis;
        manifold.mBasisOfB = manifold.getBody1()->getWorldTransform().getBasis();
    }
}

} // namespace JPH
