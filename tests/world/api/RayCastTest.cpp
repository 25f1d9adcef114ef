// Ray casts through the export: records with the hosts' user data, body handles, sub-shape
// ids and fractions; capacity, refusals, rays that start inside or miss.
#include "WorldTestSupport.h"
#include "quilex_native.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using WorldTest::Identity;
using WorldTest::LogCapture;

namespace {

constexpr char NoStorage[] = "Physics ray collection given no storage space for results";

// Along the x axis: a box (faces at 4.5 and 5.5) with user data, a sphere (9.5 to 10.5)
// without, and a compound of two boxes (14.5 to 15.5 and 16.5 to 17.5).
class RayCastApi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = CreateBoxShape(0.5f, 1000.0f);
        sphere = CreateSphereShape(0.5f, 1000.0f);
        SubShapeDefinition children[2] = {
            {Identity, JVecF3{-1, 0, 0}, 0, box},
            {Identity, JVecF3{1, 0, 0}, 0, box},
        };
        compound = CreateStaticCompoundShape(children, 2);

        boxBody = PhysicalWorldCreateStaticBody(world, box, JVec3{5, 0, 0}, Identity, true);
        sphereBody = PhysicalWorldCreateStaticBody(world, sphere, JVec3{10, 0, 0}, Identity, true);
        compoundBody = PhysicalWorldCreateStaticBody(world, compound, JVec3{16, 0, 0}, Identity, true);
        PhysicsBodySetUserData(boxBody, "boxBody!", 8);
        // Stored with eight bytes and later cleared: rays still report the eight bytes.
        PhysicsBodySetUserData(compoundBody, "compound", 8);
        PhysicsBodySetUserData(compoundBody, nullptr, 0);
        std::memset(results, 0xAB, sizeof(results));
    }

    void TearDown() override
    {
        for (PhysicsBody* body : {boxBody, sphereBody, compoundBody})
            ReleasePhysicsBodyReference(body);
        for (ShapeWrapper* shape : {box, sphere, compound})
            ReleaseShape(shape);
        DestroyPhysicalWorld(world);
    }

    int Cast(JVec3 start, JVecF3 ray, int maxResults = 8)
    {
        return PhysicalWorldCastRayGetAll(world, start, ray, results, maxResults);
    }

    const PhysicsRayWithUserData* Find(int count, PhysicsBody* body, float fraction) const
    {
        for (int i = 0; i < count; ++i)
            if (results[i].body == body && std::abs(results[i].fraction - fraction) < 1e-4f)
                return &results[i];
        return nullptr;
    }

    bool Untouched(int from) const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(results + from);
        for (size_t i = 0; i < sizeof(results) - size_t(from) * sizeof(PhysicsRayWithUserData); ++i)
            if (bytes[i] != 0xAB)
                return false;
        return true;
    }

    static std::string UserData(const PhysicsRayWithUserData& hit)
    {
        return std::string(reinterpret_cast<const char*>(hit.userData), 8);
    }

    LogCapture log;
    PhysicalWorld* world = CreatePhysicalWorld();
    ShapeWrapper* box = nullptr;
    ShapeWrapper* sphere = nullptr;
    ShapeWrapper* compound = nullptr;
    PhysicsBody* boxBody = nullptr;
    PhysicsBody* sphereBody = nullptr;
    PhysicsBody* compoundBody = nullptr;
    PhysicsRayWithUserData results[8];
};

} // namespace

TEST_F(RayCastApi, EveryHitBecomesARecord)
{
    ASSERT_EQ(Cast(JVec3{0, 0, 0}, JVecF3{20, 0, 0}), 4);
    EXPECT_TRUE(Untouched(4));

    const auto* boxHit = Find(4, boxBody, 4.5f / 20);
    const auto* sphereHit = Find(4, sphereBody, 9.5f / 20);
    const auto* firstChild = Find(4, compoundBody, 14.5f / 20);
    const auto* secondChild = Find(4, compoundBody, 16.5f / 20);
    ASSERT_TRUE(boxHit && sphereHit && firstChild && secondChild);

    EXPECT_EQ(UserData(*boxHit), "boxBody!");
    EXPECT_EQ(UserData(*sphereHit), std::string(8, '\0')) << "a body that never had user data";
    EXPECT_EQ(UserData(*firstChild), "compound");
    EXPECT_EQ(boxHit->subShapeId, 0xFFFFFFFFu) << "a shape that is no compound gives the empty id";
    EXPECT_EQ(ShapeGetSubShapeIndex(compound, firstChild->subShapeId), 0u);
    EXPECT_EQ(ShapeGetSubShapeIndex(compound, secondChild->subShapeId), 1u);
    EXPECT_EQ(log.CountAtLevel(3), 0);
}

TEST_F(RayCastApi, RayLengthAndStartDecideTheHits)
{
    struct Case
    {
        JVec3 start;
        JVecF3 ray;
        int hits;
        float firstFraction;
    };
    const Case cases[] = {
        {{0, 0, 0}, {9, 0, 0}, 1, 0.5f}, // the box face 4.5 away on a ray of length 9
        {{5.2, 0.1, 0}, {0, 3, 0}, 1, 0.0f}, // starts inside the box
        {{5, 0, 0}, {0, 0, 0}, 1, 0.0f}, // no length, inside the box
        {{0, 3, 0}, {20, 0, 0}, 0, 0.0f}, // passes above everything
        {{0, 0, 0}, {-20, 0, 0}, 0, 0.0f}, // points away
        {{0, 0, 0}, {4.4f, 0, 0}, 0, 0.0f}, // ends short of the box
    };
    for (const Case& c : cases)
    {
        std::memset(results, 0xAB, sizeof(results));
        ASSERT_EQ(Cast(c.start, c.ray), c.hits) << c.start.x << " " << c.ray.x;
        EXPECT_TRUE(Untouched(c.hits));
        if (c.hits > 0)
        {
            EXPECT_EQ(results[0].body, boxBody);
            EXPECT_NEAR(results[0].fraction, c.firstFraction, 1e-5f);
        }
    }
}

TEST_F(RayCastApi, MaxResultsIsHonouredAndNoStorageIsRefused)
{
    EXPECT_EQ(Cast(JVec3{0, 0, 0}, JVecF3{20, 0, 0}, 3), 3);
    EXPECT_TRUE(Untouched(3));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(results[i].fraction, 0.0f);
        EXPECT_LE(results[i].fraction, 1.0f);
    }

    std::memset(results, 0xAB, sizeof(results));
    for (const int maxResults : {0, -1})
        EXPECT_EQ(Cast(JVec3{0, 0, 0}, JVecF3{20, 0, 0}, maxResults), 0);
    EXPECT_EQ(PhysicalWorldCastRayGetAll(world, JVec3{0, 0, 0}, JVecF3{20, 0, 0}, nullptr, 8), 0);
    EXPECT_EQ(log.Count(NoStorage), 3);
    EXPECT_TRUE(Untouched(0));
}

TEST_F(RayCastApi, BodiesOutsideTheSimulationAreNotHit)
{
    PhysicalWorldDetachBody(world, boxBody);
    EXPECT_EQ(Cast(JVec3{0, 0, 0}, JVecF3{8, 0, 0}), 0);
    PhysicalWorldAddBody(world, boxBody, false);
    EXPECT_EQ(Cast(JVec3{0, 0, 0}, JVecF3{8, 0, 0}), 1);
}

// A compound of one record is still a compound: every hit names record 0, whose user data
// the host finds by that index, and the rest of the id names the leaf inside the record,
// wherever the record sits and however it is turned.
TEST_F(RayCastApi, OneRecordCompoundNamesItsRecord)
{
    struct Case
    {
        const char* name;
        JVecF3 recordPosition;
        JQuat recordRotation;
        JVec3 bodyPosition;
        // Fraction of the hit on the record's second inner box (the box at +1 in x).
        float secondInnerFraction;
    };
    const Case cases[] = {
        {"at the origin", JVecF3{0, 0, 0}, Identity, JVec3{16, 0, 10}, 16.5f / 20},
        {"translated", JVecF3{0, 2, 0}, Identity, JVec3{16, -2, 10}, 16.5f / 20},
        {"turned half a revolution about y", JVecF3{0, 0, 0}, JQuat{0, 1, 0, 0}, JVec3{16, 0, 10}, 14.5f / 20},
        {"turned and translated", JVecF3{1, 0, 0}, JQuat{0, 1, 0, 0}, JVec3{15, 0, 10}, 14.5f / 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SubShapeDefinition records[1] = {{c.recordRotation, c.recordPosition, 42, compound}};
        ShapeWrapper* single = CreateStaticCompoundShape(records, 1);
        PhysicsBody* body = PhysicalWorldCreateStaticBody(world, single, c.bodyPosition, Identity, true);
        ASSERT_NE(body, nullptr);

        ASSERT_EQ(Cast(JVec3{0, 0, 10}, JVecF3{20, 0, 0}), 2);
        const PhysicsRayWithUserData* second = Find(2, body, c.secondInnerFraction);
        ASSERT_NE(second, nullptr);
        uint32_t remainder = 0;
        const uint32_t index = ShapeGetSubShapeIndexWithRemainder(single, second->subShapeId, &remainder);
        ASSERT_EQ(index, 0u);
        EXPECT_EQ(records[index].userData, 42u);
        EXPECT_EQ(ShapeGetSubShapeIndex(compound, remainder), 1u);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ShapeGetSubShapeIndex(single, results[i].subShapeId), 0u);

        DestroyPhysicalWorldBody(world, body);
        ReleasePhysicsBodyReference(body);
        ReleaseShape(single);
    }
    EXPECT_EQ(log.CountAtLevel(3), 0);
}
