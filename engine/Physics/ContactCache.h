#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btMatrix3x3.h>

namespace JPH {

class TrackedManifold;

/// Lets a pair of bodies keep the contact points its collision algorithm last computed while
/// the two bodies barely moved relative to each other since: the points then follow the bodies
/// (world positions and distances from their body-local anchors, normals turned with body B)
/// instead of being computed anew. Bodies resting on each other or moving together keep their
/// points; a body moving against another never does. Made for one look at a pair, from its
/// bodies' current transforms. The manifolds of a pair are TrackedManifolds; a pair is looked
/// at by one thread at a time.
class ContactCache
{
public:
    /// A pair keeps its points while body 0 moved less than this relative to body 1 (metres) and
    /// turned less than cMaxDeltaAngle (radians) since the algorithm computed them. Measured on
    /// stacks and piles: rest heights move by well under a millimetre and the steps until a
    /// stack sleeps stay within the spread that tiny perturbations give.
    static constexpr btScalar cMaxDeltaPosition = 5.0e-4;
    static constexpr btScalar cMaxDeltaAngle = SIMD_PI / 180.0;

    ContactCache(const btCollisionObject& inObject0, const btCollisionObject& inObject1);

    /// Refreshes the points of the pair's manifolds from the bodies' transforms when every one
    /// of them was computed by the algorithm at a relative transform close to the current one;
    /// false (nothing changed) when the algorithm must run. A pair without manifolds always runs it.
    bool TryReuse(const btAlignedObjectArray<btPersistentManifold*>& inManifolds) const;

    /// Records the relative transform at which the algorithm just computed the pair's manifolds.
    void Remember(const btAlignedObjectArray<btPersistentManifold*>& inManifolds) const;

private:
    /// Whether the manifold was computed at a relative transform close to the current one.
    bool IsCloseTo(const TrackedManifold& inManifold) const;

    /// Body 0 as seen from body 1.
    btVector3 mRelativePosition;
    btMatrix3x3 mRelativeBasis;
};

} // namespace JPH
