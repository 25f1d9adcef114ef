/*
 * Turns Bullet's broad-phase proxies back into bodies and keeps a pair if the layer tables accept
 * it in at least one direction.
 */
#include "engine/Physics/LayerFilter.h"

#include "engine/Body/Body.h"
#include "engine/Collision/ObjectLayerPairFilter.h"
#include "engine/Collision/ObjectVsBroadPhaseLayerFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace JPH {

namespace {

const Body* BodyOf(const btBroadphaseProxy* inProxy)
{
    // Both casts start from void pointers and check nothing, so the client object must be a
    // btCollisionObject whose user pointer is a Body or null.
    return static_cast<const Body*>(static_cast<const btCollisionObject*>(inProxy->m_clientObject)->getUserPointer());
}

} // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* inProxy0, btBroadphaseProxy* inProxy1) const
{
    const Body* body0 = BodyOf(inProxy0);
    const Body* body1 = BodyOf(inProxy1);
    // An object without a body gets no pairs, and the tables are not asked.
    return body0 != nullptr && body1 != nullptr && ShouldCollide(*body0, *body1);
}

bool LayerFilter::ShouldCollide(const Body& inBody1, const Body& inBody2) const
{
    // Trying both directions makes the answer independent of proxy order, even where a table
    // accepts A against B but not B against A.
    return Finds(inBody1, inBody2) || Finds(inBody2, inBody1);
}

bool LayerFilter::Finds(const Body& inBody, const Body& inOther) const
{
    return mObjectVsBroadPhaseLayerFilter.ShouldCollide(inBody.GetObjectLayer(), inOther.GetBroadPhaseLayer()) &&
        mObjectLayerPairFilter.ShouldCollide(inBody.GetObjectLayer(), inOther.GetObjectLayer());
}

} // namespace JPH
