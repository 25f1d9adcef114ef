// Ray casts through the narrow-phase query: every hit along the segment, sub-shapes of
// compounds, rays that start inside, meshes' back faces, early outs and filters.
#include "PhysicsTestSupport.h"
#include "engine/Query/NarrowPhaseQuery.h"
#include "engine/Shapes/MeshShape.h"
#include "engine/Shapes/StaticCompoundShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace JPH;
using PhysicsTest::Layers::Static;

// Keeps a copy of each reported hit and does not ask for an early out, so the query runs to its
// end. The order in the vector is the order of the calls, which is why tests with several hits
// look them up through HitOn and not by index.
class AllHits final : public CastRayCollector
{
public:
    void AddHit(const RayCastResult& inResult) override { mHits.push_back(inResult); }
    std::vector<RayCastResult> mHits;
};

// Asks the query to stop from inside the first callback. The count is not capped here, so a value
// above 1 means that hits were still delivered after ForceEarlyOut.
class FirstHitOnly final : public CastRayCollector
{
public:
    void AddHit(const RayCastResult&) override
    {
        ++mCount;
        ForceEarlyOut();
    }
    int mCount = 0;
};

class ExcludeBody final : public BodyFilter
{
public:
    explicit ExcludeBody(BodyID inID) : mID(inID) {}
    bool ShouldCollide(const BodyID& inID) const override { return inID != mID; }
    BodyID mID;
};

// Along the x axis: a box (faces at x 4.5 and 5.5), a sphere (9.5 to 10.5) and a compound
// of two boxes (14.5 to 15.5 and 16.5 to 17.5); below them a one-sided triangle facing up.
class query_RayCast : public testing::Test
{
protected:
    void SetUp() override
    {
        mBox = AddStatic(new BoxShape(Vec3::sReplicate(0.5f)), RVec3(5, 0, 0));
        mSphere = AddStatic(new SphereShape(0.5f), RVec3(10, 0, 0));

        StaticCompoundShapeSettings compound;
        compound.AddShape(Vec3(-1, 0, 0), Quat::sIdentity(), new BoxShape(Vec3::sReplicate(0.5f)));
        compound.AddShape(Vec3(1, 0, 0), Quat::sIdentity(), new BoxShape(Vec3::sReplicate(0.5f)));
        mCompoundShape = compound.Create().Get();
        mCompound = AddStatic(mCompoundShape, RVec3(16, 0, 0));

        // The winding decides which side is the front. The edges from vertex 0 are (0, 0, 2) and
        // (2, 0, 1), and their cross product is (0, 4, 0), so the normal points up. Swapping two
        // indices would turn the triangle over and reverse the back-face test.
        VertexList vertices = {Float3(-1, 0, -1), Float3(-1, 0, 1), Float3(1, 0, 0)};
        IndexedTriangleList triangles = {IndexedTriangle(0, 1, 2)};
        mMesh = AddStatic(MeshShapeSettings(vertices, triangles).Create().Get(), RVec3(0, -5, 0));
    }

    BodyID AddStatic(const Shape* inShape, RVec3 inPosition)
    {
        return mWorld.Add(BodyCreationSettings(inShape, inPosition, Quat::sIdentity(), EMotionType::Static, Static),
            EActivation::DontActivate);
    }

    // The direction carries the length of the ray, so a fraction f means the point origin + f *
    // direction. Filters passed as temporaries, the defaults included, live until the call has
    // returned, which is long enough because the hits are copied out.
    std::vector<RayCastResult> Cast(
        RVec3 inOrigin, Vec3 inDirection, const RayCastSettings& inSettings = {}, const BodyFilter& inBodyFilter = {})
    {
        AllHits collector;
        mWorld.mSystem.GetNarrowPhaseQuery().CastRay(
            RRayCast(inOrigin, inDirection), inSettings, collector, {}, {}, inBodyFilter);
        return collector.mHits;
    }

    // Decodes an id with the fixture's own compound, so it is meaningful just for hits on
    // mCompound. Index 0 is the child at x 15 and index 1 the one at x 17, in the order SetUp
    // added them. The remainder is dropped, since the children are plain boxes.
    uint CompoundChildOf(const SubShapeID& inID) const
    {
        SubShapeID remainder;
        return static_cast<const CompoundShape&>(*mCompoundShape).GetSubShapeIndexFromID(inID, remainder);
    }

    PhysicsTest::World mWorld;
    BodyID mBox, mSphere, mCompound, mMesh;
    Ref<Shape> mCompoundShape;
};

// Matches on the fraction as well as the body, because the two children of the compound report the
// same body id. On a ray 20 long the tolerance is 0.002 units, far below the 2 units between the
// children. The result points into inHits and is null when nothing matches.
const RayCastResult* HitOn(const std::vector<RayCastResult>& inHits, BodyID inBody, float inFraction)
{
    for (const RayCastResult& hit : inHits)
        if (hit.mBodyID == inBody && std::abs(hit.mFraction - inFraction) < 1e-4f)
            return &hit;
    return nullptr;
}

TEST_F(query_RayCast, ReportsEveryHitAlongTheSegmentWithItsSubShape)
{
    const auto hits = Cast(RVec3(0, 0, 0), Vec3(20, 0, 0));
    // One hit for each convex shape crossed, at the face where the ray enters: leaving a shape
    // adds none, or there would be eight.
    ASSERT_EQ(hits.size(), 4u);
    const RayCastResult* box = HitOn(hits, mBox, 4.5f / 20);
    const RayCastResult* sphere = HitOn(hits, mSphere, 9.5f / 20);
    const RayCastResult* firstChild = HitOn(hits, mCompound, 14.5f / 20);
    const RayCastResult* secondChild = HitOn(hits, mCompound, 16.5f / 20);
    ASSERT_TRUE(box && sphere && firstChild && secondChild);
    EXPECT_TRUE(box->mSubShapeID2.IsEmpty());
    EXPECT_EQ(CompoundChildOf(firstChild->mSubShapeID2), 0u);
    EXPECT_EQ(CompoundChildOf(secondChild->mSubShapeID2), 1u);
}

TEST_F(query_RayCast, LengthOfTheDirectionBoundsTheSegment)
{
    struct Case
    {
        Vec3 direction;
        size_t hits;
    };
    // From the origin, 4.4 stops 0.1 short of the box and 8 ends in the gap between the box (5.5)
    // and the sphere (9.5). The last two are long enough but point away from everything.
    for (const Case& c :
        {Case{Vec3(4.4f, 0, 0), 0}, Case{Vec3(8, 0, 0), 1}, Case{Vec3(-20, 0, 0), 0}, Case{Vec3(0, 20, 0), 0}})
        EXPECT_EQ(Cast(RVec3(0, 0, 0), c.direction).size(), c.hits) << c.direction.GetX() << " " << c.direction.GetY();
}

TEST_F(query_RayCast, RayStartingInsideAConvexShapeHitsItOnceAtZero)
{
    struct Case
    {
        RVec3 origin;
        Vec3 direction;
    };
    // The first ray leaves the box through its top at y 0.5, the second has no length, and the
    // third ends at x 4.9, still inside. All three must give one hit at exactly zero.
    for (const Case& c : {Case{RVec3(5.2, 0.1, 0), Vec3(0, 3, 0)}, Case{RVec3(5, 0, 0), Vec3::sZero()},
             Case{RVec3(5, 0, 0), Vec3(-0.1f, 0, 0)}})
    {
        const auto hits = Cast(c.origin, c.direction);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].mBodyID, mBox);
        EXPECT_EQ(hits[0].mFraction, 0.0f);
    }

    // Inside the second child of the compound, crossing nothing else.
    const auto hits = Cast(RVec3(17, 0, 0), Vec3(0, 0, 2));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mFraction, 0.0f);
    EXPECT_EQ(CompoundChildOf(hits[0].mSubShapeID2), 1u);

    RayCastSettings hollow;
    hollow.mTreatConvexAsSolid = false;
    // The ray ends at z 0.2 while the surface is at 0.5, so with hollow shapes there is nothing to
    // cross.
    EXPECT_TRUE(Cast(RVec3(5, 0, 0), Vec3(0, 0, 0.2f), hollow).empty());
}

TEST_F(query_RayCast, MeshBackFacesAreIgnoredUnlessAsked)
{
    // Both directions cross the plane of the triangle at y -5, half way along the ray, so facing
    // alone decides the result.
    EXPECT_EQ(Cast(RVec3(0, -4, 0), Vec3(0, -2, 0)).size(), 1u) << "front face";
    EXPECT_TRUE(Cast(RVec3(0, -6, 0), Vec3(0, 2, 0)).empty()) << "back face";
    RayCastSettings backFaces;
    backFaces.mBackFaceMode = EBackFaceMode::CollideWithBackFaces;
    EXPECT_EQ(Cast(RVec3(0, -6, 0), Vec3(0, 2, 0), backFaces).size(), 1u);
}

TEST_F(query_RayCast, CollectorEndsTheQueryAndFiltersLeaveBodiesOut)
{
    FirstHitOnly first;
    mWorld.mSystem.GetNarrowPhaseQuery().CastRay(RRayCast(RVec3(0, 0, 0), Vec3(20, 0, 0)), {}, first);
    EXPECT_EQ(first.mCount, 1);

    // The ray ends at x 12, before the compound at 14.5. Box and sphere are in reach, and the
    // filter removes the box.
    const auto hits = Cast(RVec3(0, 0, 0), Vec3(12, 0, 0), {}, ExcludeBody(mBox));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mBodyID, mSphere);
}

TEST_F(query_RayCast, NonFiniteRaysHitNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(Cast(RVec3(0, 0, 0), Vec3(nan, 0, 0)).empty());
    EXPECT_TRUE(Cast(RVec3(0, 0, 0), Vec3(inf, 0, 0)).empty());
    EXPECT_TRUE(Cast(RVec3(5, std::nan(""), 0), Vec3(1, 0, 0)).empty());
}

TEST_F(query_RayCast, ClosestHitIsTheNearestOne)
{
    RayCastResult hit;
    // Cast backwards from x 20, the first surface met is the right face of the second child at
    // 17.5, hence 2.5 / 20 and index 1.
    ASSERT_TRUE(mWorld.mSystem.GetNarrowPhaseQuery().CastRay(RRayCast(RVec3(20, 0, 0), Vec3(-20, 0, 0)), hit));
    EXPECT_EQ(hit.mBodyID, mCompound);
    EXPECT_NEAR(hit.mFraction, 2.5f / 20, 1e-4f);
    EXPECT_EQ(CompoundChildOf(hit.mSubShapeID2), 1u);

    RayCastResult miss;
    EXPECT_FALSE(mWorld.mSystem.GetNarrowPhaseQuery().CastRay(RRayCast(RVec3(0, 3, 0), Vec3(20, 0, 0)), miss));
    EXPECT_TRUE(miss.mBodyID.IsInvalid());
}

TEST_F(query_RayCast, MovingBodyIsFoundWhereTheLastStepLeftIt)
{
    const BodyID moving = mWorld.AddBox(RVec3(0, 10, 0));
    {
        // The inner block releases the write lock before the world is stepped.
        BodyLockWrite lock(mWorld.mSystem.GetBodyLockInterface(), moving);
        lock.GetBody().SetLinearVelocityClamped(Vec3(60, 0, 0));
    }
    mWorld.Step(3);
    const RVec3 position = mWorld.mSystem.GetBodyInterface().GetPosition(moving);
    // Proves that the box has left its starting place, so the ray below would miss a body still
    // found at x 0.
    ASSERT_GT(position.GetX(), 2.5);

    const auto hits = Cast(position + RVec3(0, 2, 0), Vec3(0, -4, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mBodyID, moving);
    // The ray starts 2 above the centre and meets the top face 0.5 above it, after 1.5 of its 4
    // units.
    EXPECT_NEAR(hits[0].mFraction, 1.5f / 4, 1e-3f);
}

} // namespace
