#include "engine/Query/NarrowPhaseQuery.h"

#include "engine/Body/Body.h"
#include "engine/Bullet/BulletDynamicsWorld.h"
#include "engine/Bullet/Conversions.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace JPH {

namespace {

// One NaN or infinity among the six components is enough to refuse the ray before it reaches
// Bullet's tree and its arithmetic.
bool IsFinite(const RRayCast& inRay)
{
    return std::isfinite(inRay.mOrigin.GetX()) && std::isfinite(inRay.mOrigin.GetY()) &&
        std::isfinite(inRay.mOrigin.GetZ()) && std::isfinite(inRay.mDirection.GetX()) &&
        std::isfinite(inRay.mDirection.GetY()) && std::isfinite(inRay.mDirection.GetZ());
}

// Relies on the user pointer of each collision object in the world being its Body; it is
// dereferenced without a null check.
const Body& BodyOf(const btCollisionObject& inObject) { return *static_cast<const Body*>(inObject.getUserPointer()); }

// Runs one ray through the Bullet world, gathering the hits that pass the filters, then hands
// them to the collector in the order found. The collector may lock bodies, so it is called
// only after the world's lock is released (Run, then Deliver). Bullet does not report a
// convex shape that holds the ray's origin; those are found by a point query first and
// reported at fraction 0.
class RayQuery final : public btCollisionWorld::RayResultCallback
{
public:
    // Bullet misses a convex shape whose surface lies exactly at the ray's end, so its ray
    // reaches a little further; hits beyond the segment fail the early-out test.
    static constexpr btScalar cBulletRayScale = 1.0 + 1.0e-4;

    RayQuery(const RRayCast& inRay, const RayCastSettings& inSettings, CastRayCollector& ioCollector,
        const BroadPhaseLayerFilter& inBroadPhaseLayerFilter, const ObjectLayerFilter& inObjectLayerFilter,
        const BodyFilter& inBodyFilter, const ShapeFilter& inShapeFilter)
        : mRay(inRay), mSettings(inSettings), mCollector(ioCollector), mBroadPhaseLayerFilter(inBroadPhaseLayerFilter),
          mObjectLayerFilter(inObjectLayerFilter), mBodyFilter(inBodyFilter), mShapeFilter(inShapeFilter)
    {
        // The flag acts in Bullet's triangle test, so it concerns meshes and leaves convex shapes
        // as they are.
        if (inSettings.mBackFaceMode == EBackFaceMode::IgnoreBackFaces)
            m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    void Run(btCollisionWorld& inWorld)
    {
        const btVector3 from = ToBullet(mRay.mOrigin);
        // Has to come before rayTest: it fills mInsideHits, which addSingleResult consults to
        // avoid a second hit on the same sub-shape.
        if (mSettings.mTreatConvexAsSolid)
            ReportShapesHoldingOrigin(inWorld, from);
        // Bullet normalises the ray's direction, which a zero length does not allow. Such a ray
        // can still hit the shapes that hold its origin.
        if (mRay.mDirection.LengthSq() > 0.0f)
            inWorld.rayTest(from, from + ToBullet(mRay.mDirection) * cBulletRayScale, *this);
    }

    void Deliver()
    {
        // Hits at fraction 0 from the origin test come first, as Run stored them first; the rest
        // follow in Bullet's order, not by distance.
        for (const Hit& hit : mHits)
            Report(*hit.mBody, hit.mFraction, hit.mSubShape);
    }

    // Replaces Bullet's own group and mask test, so those bits have no effect on these rays. A
    // body refused here is skipped before its shape is tested.
    bool needsCollision(btBroadphaseProxy* inProxy) const override
    {
        return Accepts(*static_cast<const btCollisionObject*>(inProxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& inResult, bool) override;

private:
    bool Accepts(const btCollisionObject& inObject) const
    {
        const Body& body = BodyOf(inObject);
        return mBroadPhaseLayerFilter.ShouldCollide(body.GetBroadPhaseLayer()) &&
            mObjectLayerFilter.ShouldCollide(body.GetObjectLayer()) && mBodyFilter.ShouldCollide(body.GetID()) &&
            mBodyFilter.ShouldCollideLocked(body);
    }

    struct InsideHit
    {
        const btCollisionObject* mObject;
        SubShapeID::Type mSubShape;
        bool operator==(const InsideHit&) const = default;
    };

    // Looks for object and sub-shape together, because a compound can hold the origin in one child
    // and still be crossed by the ray in another.
    bool IsReportedInside(const btCollisionObject* inObject, const SubShapeID& inSubShape) const
    {
        return std::find(mInsideHits.begin(), mInsideHits.end(), InsideHit{inObject, inSubShape.GetValue()}) !=
            mInsideHits.end();
    }

    // Without shape info the body's shape was hit as a whole and gets the default id, the same one
    // ReportIfHoldsOrigin uses for a shape that is no compound, so the two compare equal. A
    // negative part marks a compound child, with its index in m_triangleIndex; otherwise part and
    // index name a mesh triangle.
    static SubShapeID SubShapeOf(const Body& inBody, const btCollisionWorld::LocalShapeInfo* inInfo)
    {
        if (inInfo == nullptr)
            return SubShapeID();
        if (inInfo->m_shapePart < 0)
            return inBody.GetShape()->GetSubShapeIDOfBulletChild(inInfo->m_triangleIndex);
        return inBody.GetShape()->GetSubShapeIDOfBulletTriangle(inInfo->m_shapePart, inInfo->m_triangleIndex);
    }

    void Gather(const Body& inBody, float inFraction, const SubShapeID& inSubShape)
    {
        // The limit is fixed for the whole search, since the collector is not called until later.
        // The comparison is strict: a hit exactly at the limit is dropped.
        if (inFraction < mMaxFraction)
            mHits.push_back(Hit{&inBody, inFraction, inSubShape});
    }

    void Report(const Body& inBody, float inFraction, const SubShapeID& inSubShape)
    {
        // The collector may have lowered its limit since the hit was gathered: once it wants only
        // hits below 0.3, a stored one at 0.5 ends here without the shape filter being asked.
        if (mCollector.ShouldEarlyOut() || !(inFraction < mCollector.GetEarlyOutFraction()) ||
            !mShapeFilter.ShouldCollide(inBody.GetShape(), inSubShape))
            return;
        RayCastResult hit;
        hit.mBodyID = inBody.GetID();
        hit.mFraction = inFraction;
        hit.mSubShapeID2 = inSubShape;
        mCollector.AddHit(hit);
    }

    void ReportShapesHoldingOrigin(btCollisionWorld& inWorld, const btVector3& inOrigin)
    {
        struct Candidates final : btBroadphaseAabbCallback
        {
            bool process(const btBroadphaseProxy* inProxy) override
            {
                mObjects.push_back(static_cast<const btCollisionObject*>(inProxy->m_clientObject));
                return true;
            }
            std::vector<const btCollisionObject*> mObjects;
        } candidates;
        // A box of zero size finds the objects whose bounds contain the point. Bounds are looser
        // than shapes, so each candidate still needs the exact test.
        inWorld.getBroadphase()->aabbTest(inOrigin, inOrigin, candidates);
        for (const btCollisionObject* object : candidates.mObjects)
        {
            if (Accepts(*object))
                ReportIfHoldsOrigin(*object, *object->getCollisionShape(), object->getWorldTransform(), -1, inOrigin);
        }
    }

    // Recurses into the (flat) children of a compound; inChild is the child index, -1 at the top.
    void ReportIfHoldsOrigin(const btCollisionObject& inObject, const btCollisionShape& inShape,
        const btTransform& inTransform, int inChild, const btVector3& inOrigin)
    {
        if (inShape.isCompound())
        {
            const auto& compound = static_cast<const btCompoundShape&>(inShape);
            // Transforms accumulate down the tree, but the index stays that of the outermost
            // child: whatever lies below child 2 is reported as child 2.
            for (int child = 0; child < compound.getNumChildShapes(); ++child)
                ReportIfHoldsOrigin(inObject, *compound.getChildShape(child),
                    inTransform * compound.getChildTransform(child), inChild < 0 ? child : inChild, inOrigin);
            return;
        }
        // Only a convex shape is treated as having an inside here; a mesh is left to the ray test.
        if (!inShape.isConvex())
            return;
        btGjkEpaSolver2::sResults results;
        // Measures from a sphere of radius 0 at the origin of the ray. The distance is negative
        // inside the shape; a point exactly on the surface gives 0 and does not count as held.
        if (btGjkEpaSolver2::SignedDistance(
                inOrigin, 0, static_cast<const btConvexShape*>(&inShape), inTransform, results) >= 0)
            return;
        const Body& body = BodyOf(inObject);
        const SubShapeID subShape = inChild < 0 ? SubShapeID() : body.GetShape()->GetSubShapeIDOfBulletChild(inChild);
        // Several shapes under one outermost child share its sub-shape id, and that id may be hit
        // only once.
        if (IsReportedInside(&inObject, subShape))
            return;
        mInsideHits.push_back(InsideHit{&inObject, subShape.GetValue()});
        // Still goes through the limit, so a collector that starts at 0 or below receives nothing.
        Gather(body, 0.0f, subShape);
    }

    const RRayCast& mRay;
    const RayCastSettings& mSettings;
    // Must be declared before mMaxFraction, whose initialiser reads it; members are initialised in
    // order of declaration.
    CastRayCollector& mCollector;
    const BroadPhaseLayerFilter& mBroadPhaseLayerFilter;
    const ObjectLayerFilter& mObjectLayerFilter;
    const BodyFilter& mBodyFilter;
    const ShapeFilter& mShapeFilter;
    struct Hit
    {
        const Body* mBody;
        float mFraction;
        SubShapeID mSubShape;
    };

    // Hits beyond the collector's early-out fraction at the start cannot be taken.
    const float mMaxFraction = mCollector.GetEarlyOutFraction();
    // The (body, sub-shape) pairs already found holding the origin.
    std::vector<InsideHit> mInsideHits;
    std::vector<Hit> mHits;
};

// Bullet's fraction refers to the lengthened ray and is scaled back to the caller's. For a segment
// of 10, Bullet gets 10.001; a surface at 5 comes back as about 0.49995, and times 1.0001 that is
// 0.5.
btScalar RayQuery::addSingleResult(btCollisionWorld::LocalRayResult& inResult, bool)
{
    const Body& body = BodyOf(*inResult.m_collisionObject);
    const SubShapeID subShape = SubShapeOf(body, inResult.m_localShapeInfo);
    if (!IsReportedInside(inResult.m_collisionObject, subShape))
        Gather(body, float(inResult.m_hitFraction * cBulletRayScale), subShape);
    // Nothing lowers this value, so Bullet does not shorten the ray at a hit and goes on to report
    // those farther away.
    return m_closestHitFraction;
}

// Each hit taken lowers the limit to its own fraction, so the last one taken is the closest. From
// a limit of 1, hits at 0.7, 0.2 and 0.5 leave 0.2. Of two equal fractions the first delivered
// stays.
class ClosestHitCollector final : public CastRayCollector
{
public:
    explicit ClosestHitCollector(float inMaxFraction) { UpdateEarlyOutFraction(inMaxFraction); }

    void AddHit(const RayCastResult& inResult) override
    {
        mHit = inResult;
        mHasHit = true;
        UpdateEarlyOutFraction(inResult.mFraction);
    }

    RayCastResult mHit;
    bool mHasHit = false;
};

} // namespace

void NarrowPhaseQuery::CastRay(const RRayCast& inRay, const RayCastSettings& inSettings, CastRayCollector& ioCollector,
    const BroadPhaseLayerFilter& inBroadPhaseLayerFilter, const ObjectLayerFilter& inObjectLayerFilter,
    const BodyFilter& inBodyFilter, const ShapeFilter& inShapeFilter) const
{
    if (!IsFinite(inRay) || mWorld == nullptr)
        return;
    RayQuery query(
        inRay, inSettings, ioCollector, inBroadPhaseLayerFilter, inObjectLayerFilter, inBodyFilter, inShapeFilter);
    {
        std::lock_guard worldLock(mWorldMutex);
        query.Run(*mWorld);
    }
    query.Deliver();
}

bool NarrowPhaseQuery::CastRay(const RRayCast& inRay, RayCastResult& ioHit,
    const BroadPhaseLayerFilter& inBroadPhaseLayerFilter, const ObjectLayerFilter& inObjectLayerFilter,
    const BodyFilter& inBodyFilter) const
{
    // The incoming fraction is the search limit. A default RayCastResult lies just above 1 and so
    // covers the whole segment, while one reused from an earlier hit finds only something nearer.
    // Without a hit ioHit is left untouched.
    ClosestHitCollector collector(ioHit.mFraction);
    CastRay(inRay, RayCastSettings(), collector, inBroadPhaseLayerFilter, inObjectLayerFilter, inBodyFilter);
    if (collector.mHasHit)
        ioHit = collector.mHit;
    return collector.mHasHit;
}

} // namespace JPH
