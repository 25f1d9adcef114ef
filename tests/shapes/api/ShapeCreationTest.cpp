/*
 * Drives shape creation through the exported functions: which input is refused, what is logged,
 * and how long shapes and handles live. A refused build still returns a handle, one that holds no
 * shape, and that handle has to be released like any other. The tests therefore ask HoldsShape
 * instead of comparing with null, and they check the number of Warnings and Errors to show that
 * each refusal is reported once.
 */
#include "ShapeApiTestSupport.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using shapes_ApiCreation = ShapeApiTest;

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
constexpr const char* cNoPointsMessage = "Microbe shape point count is 0";

TEST_F(shapes_ApiCreation, MicrobeShapesWithoutPointsHoldNoShape)
{
    ShapeWrapper* convex = CreateMicrobeShapeConvex(nullptr, 0, 1.0f, 1.0f, 0.4f);
    ShapeWrapper* spheres = CreateMicrobeShapeSpheres(nullptr, 0, 1.0f, 1.0f);
    // Counted before HoldsShape is called, because its queries of the two empty handles log Errors
    // of their own. Two calls give two Errors and nothing else.
    EXPECT_EQ(Count(cNoPointsMessage, cError), 2);
    EXPECT_EQ(CountAtLevel(cError) + CountAtLevel(cWarning), 2);
    EXPECT_FALSE(HoldsShape(convex));
    EXPECT_FALSE(HoldsShape(spheres));
    ReleaseShape(convex);
    ReleaseShape(spheres);
}

TEST_F(shapes_ApiCreation, RefusedBuildsHoldNoShapeAndTellWhy)
{
    JVecF3 onePoint[] = {{1, 2, 3}};
    const JVecF3 onALine[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    const JVecF3 tetrahedron[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ShapeWrapper* sphere = CreateSphereShape(1.0f, 1.0f);
    // One bad record is enough to refuse the whole compound; the second record is valid.
    SubShapeDefinition badRotation[] = {
        Record(sphere, JVecF3{0, 0, 0}, JQuat{cNaN, 0, 0, 1}), Record(sphere, JVecF3{1, 0, 0})};

    struct Case
    {
        const char* name;
        ShapeWrapper* shape;
    };
    // All ten shapes are built here, so their Warnings are logged before the loop starts. The two
    // oversized counts must be refused before the points are read, as the arrays hold 4 points and
    // 1. A microbe hull has two copies of its outline, and twice 0x80000000 wraps to 0 in 32 bits,
    // so a check made after doubling would miss it.
    const Case cases[] = {
        {"microbe hull of one point", CreateMicrobeShapeConvex(onePoint, 1, 1.0f, 1.0f, 0.4f)},
        {"hull of no points", CreateConvexShape(nullptr, 0, 1.0f, 1.0f, 0.05f)},
        {"hull of points on a line", CreateConvexShape(onALine, 3, 1.0f, 1.0f, 0.05f)},
        {"hull with a negative convex radius", CreateConvexShape(tetrahedron, 4, 1.0f, 1.0f, -0.5f)},
        {"hull scaled to nothing", CreateConvexShape(tetrahedron, 4, 1.0f, 0.0f, 0.05f)},
        {"hull of NaN points", CreateConvexShape(tetrahedron, 4, 1.0f, cNaN, 0.05f)},
        {"hull claiming too many points", CreateConvexShape(tetrahedron, 0xFFFFFFFFu, 1.0f, 1.0f, 0.05f)},
        {"microbe hull claiming too many points", CreateMicrobeShapeConvex(onePoint, 0x80000000u, 1.0f, 1.0f, 0.4f)},
        {"compound of no records", CreateStaticCompoundShape(nullptr, 0)},
        {"compound with a NaN rotation", CreateStaticCompoundShape(badRotation, 2)},
    };
    for (const Case& c : cases)
    {
        // Querying an empty handle logs an Error but must not add a Warning, or the total after
        // the loop would no longer equal the number of cases.
        const int warningsBefore = CountAtLevel(cWarning);
        EXPECT_FALSE(HoldsShape(c.shape)) << c.name;
        EXPECT_EQ(CountAtLevel(cWarning), warningsBefore) << c.name;
    }
    // Each refusal was reported once, with the engine's reason.
    EXPECT_EQ(CountAtLevel(cWarning), int(std::size(cases)));
    for (const auto& [text, level] : Messages())
    {
        if (level == cWarning)
        {
            // Being longer than the prefix means that a reason follows it.
            EXPECT_GT(text.size(), std::string("Shape creation failed: ").size()) << text;
        }
    }
    for (const Case& c : cases)
        ReleaseShape(c.shape);
    ReleaseShape(sphere);
}

TEST_F(shapes_ApiCreation, CompoundRecordWithoutShapeGivesNoShape)
{
    ShapeWrapper* empty = CreateConvexShape(nullptr, 0, 1.0f, 1.0f, 0.05f);
    ShapeWrapper* box = CreateBoxShape(0.5f, 1.0f);
    // One record with an empty handle empties the whole compound; it is not built from the
    // remaining box alone.
    SubShapeDefinition records[] = {Record(box, JVecF3{0, 0, 0}), Record(empty, JVecF3{2, 0, 0})};
    ShapeWrapper* compound = CreateStaticCompoundShape(records, 2);
    EXPECT_FALSE(HoldsShape(compound));
    ReleaseShape(compound);
    ReleaseShape(box);
    ReleaseShape(empty);
}

TEST_F(shapes_ApiCreation, PrimitivesKeepWhateverDimensionsTheyAreGiven)
{
    // Unlike hulls and compounds, these primitives accept negative, zero and NaN sizes without a
    // message. Half extent -1 gives a side of -2 and so a mass of -8 at density 1, and a NaN
    // extent carries through to the mass.
    ShapeWrapper* shapes[] = {
        CreateBoxShape(-1.0f, 1.0f),
        CreateBoxShape(0.0f, 1.0f),
        CreateBoxShapeWithDimensions(JVecF3{cNaN, 1, 1}, 1.0f),
        CreateSphereShape(-2.0f, -1.0f),
        CreateCylinderShape(0.02f, 0.03f, 1.0f),
        CreateCylinderShape(cNaN, cNaN, cNaN),
    };
    for (ShapeWrapper* shape : shapes)
        EXPECT_TRUE(HoldsShape(shape));
    // A negative half extent is stored as given: the signed volume of the box.
    EXPECT_FLOAT_EQ(ShapeGetMass(shapes[0]), -8.0f);
    EXPECT_TRUE(std::isnan(ShapeGetMass(shapes[2])));
    EXPECT_EQ(CountAtLevel(cWarning) + CountAtLevel(cError), 0);
    for (ShapeWrapper* shape : shapes)
        ReleaseShape(shape);
}

TEST_F(shapes_ApiCreation, SphereCompoundSharesOneSphere)
{
    JVecF3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}};
    ShapeWrapper* compound = CreateMicrobeShapeSpheres(points, 5, 2.0f, 1.0f);
    EXPECT_NEAR(ShapeGetMass(compound), 5 * 2.0f * 4.0f / 3.0f * std::numbers::pi_v<float>, 1.0e-4f);
    // Five children need three index bits. The lowest three of 0xFFFFFFFC are 100, which is 4, the
    // last sphere.
    EXPECT_EQ(ShapeGetSubShapeIndex(compound, 0xFFFFFFFCu), 4u);

    JVecF3 single[] = {{3, 0, 0}};
    ShapeWrapper* one = CreateMicrobeShapeSpheres(single, 1, 1.0f, 0.5f);
    EXPECT_TRUE(HoldsShape(one));
    // A single child uses no bits, so even an ID of all ones gives index 0.
    EXPECT_EQ(ShapeGetSubShapeIndex(one, 0xFFFFFFFFu), 0u);
    ReleaseShape(one);
    ReleaseShape(compound);
}

TEST_F(shapes_ApiCreation, CompoundKeepsItsChildrenAfterTheirHandlesAreReleased)
{
    ShapeWrapper* box = CreateBoxShape(0.5f, 2.0f);
    ShapeWrapper* sphere = CreateSphereShape(1.0f, 1.0f);
    SubShapeDefinition records[] = {Record(box, JVecF3{-3, 0, 0}), Record(sphere, JVecF3{3, 0, 0}),
        Record(box, JVecF3{0, 3, 0}, JQuat{0, 0.6f, 0, 0.8f})};
    // Has to be computed while the handles are still held. The boxes weigh 2 each and the sphere
    // about 4.19, so the compound should weigh about 8.19.
    const float expected = 2 * ShapeGetMass(box) + ShapeGetMass(sphere);
    ShapeWrapper* compound = CreateStaticCompoundShape(records, 3);
    ReleaseShape(box);
    ReleaseShape(sphere);

    // Fill the freed chunks with other handles before looking again.
    ShapeWrapper* others[] = {CreateBoxShape(9.0f, 9.0f), CreateSphereShape(9.0f, 9.0f)};
    EXPECT_NEAR(ShapeGetMass(compound), expected, 1.0e-4f);
    // Three children take two bits, and the lowest two of 0xFFFFFFFE are 10, which is 2.
    EXPECT_EQ(ShapeGetSubShapeIndex(compound, 0xFFFFFFFEu), 2u);
    const JVecF3 turned = ShapeCalculateResultingAngularVelocity(compound, JVecF3{1, 1, 1}, 1.0f);
    EXPECT_TRUE(std::isfinite(turned.x) && std::isfinite(turned.y) && std::isfinite(turned.z));
    for (ShapeWrapper* other : others)
        ReleaseShape(other);
    ReleaseShape(compound);
}

TEST_F(shapes_ApiCreation, ReleasedHandleChunkIsReusedFirst)
{
    ShapeWrapper* first = CreateBoxShape(1.0f, 1.0f);
    ShapeWrapper* second = CreateSphereShape(1.0f, 1.0f);
    ReleaseShape(first);
    ShapeWrapper* third = CreateConvexShape(nullptr, 0, 1.0f, 1.0f, 0.05f);
    // Only the addresses are compared; first is not used as a handle after its release. The
    // refused hull still needs a handle, so it takes the freed chunk.
    EXPECT_EQ(third, first);
    ReleaseShape(second);
    ReleaseShape(third);
    ShapeWrapper* fourth = CreateCylinderShape(1.0f, 1.0f, 1.0f);
    // Second was freed before third, so this also shows that the chunk freed last is handed out
    // first.
    EXPECT_EQ(fourth, third);
    ReleaseShape(fourth);
    // Releasing null is allowed and does nothing that the test could notice.
    ReleaseShape(nullptr);
}

} // namespace

// One more level of one-child compound around shape, offset so that each level is kept.
ShapeWrapper* NestOnce(ShapeWrapper* shape)
{
    // The caller keeps its own handle to shape and must release it; the new compound holds the
    // child shape independently of that handle.
    SubShapeDefinition record{JQuat{0, 0, 0, 1}, JVecF3{0.01f, 0, 0}, 0, shape};
    return CreateStaticCompoundShape(&record, 1);
}

TEST_F(shapes_ApiCreation, NestingPastTwoHundredFiftySixLevelsIsRefusedAndTheDeepestChainSimulates)
{
    constexpr int cDepthLimit = 256;
    ShapeWrapper* shape = CreateSphereShape(0.5f, 1.0f);
    // The sphere itself is not counted as a level: 256 compounds around it are accepted, and the
    // next one is refused.
    for (int level = 1; level <= cDepthLimit; ++level)
    {
        ShapeWrapper* next = NestOnce(shape);
        // From here the new compound alone keeps the inner chain alive, so one handle at the end
        // holds everything.
        ReleaseShape(shape);
        shape = next;
    }
    EXPECT_TRUE(HoldsShape(shape));
    EXPECT_EQ(CountAtLevel(cWarning), 0);

    ShapeWrapper* tooDeep = NestOnce(shape);
    EXPECT_FALSE(HoldsShape(tooDeep));
    EXPECT_EQ(Count("Shape creation failed: Compound hierarchy is nested deeper than 256 levels", cWarning), 1);
    ReleaseShape(tooDeep);

    // Taken after HoldsShape(tooDeep), which has just logged an Error of its own.
    const int errorsBefore = CountAtLevel(cError);
    PhysicalWorld* world = CreatePhysicalWorld();
    PhysicsBody* body = PhysicalWorldCreateMovingBody(world, shape, JVec3{0, 0, 0}, JQuat{0, 0, 0, 1}, true);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(ProcessPhysicalWorld(world, 0.1f));
    DestroyPhysicalWorldBody(world, body);
    ReleasePhysicsBodyReference(body);
    DestroyPhysicalWorld(world);
    ReleaseShape(shape);
    EXPECT_EQ(CountAtLevel(cError), errorsBefore);
}

TEST_F(shapes_ApiCreation, FiftyThousandLevelsOfNestingEndInRefusalsNotACrash)
{
    ShapeWrapper* shape = CreateBoxShape(0.5f, 1.0f);
    // Level 257 is refused, and releasing the handle before it frees the whole chain of 256. Each
    // later level wraps an empty handle and is refused for that, so no chain ever grows deeper
    // than the limit.
    for (int level = 1; level <= 50000; ++level)
    {
        ShapeWrapper* next = NestOnce(shape);
        ReleaseShape(shape);
        shape = next;
    }
    EXPECT_FALSE(HoldsShape(shape));

    PhysicalWorld* world = CreatePhysicalWorld();
    // An empty handle yields no body, so there is none to release before the world goes.
    EXPECT_EQ(PhysicalWorldCreateMovingBody(world, shape, JVec3{0, 0, 0}, JQuat{0, 0, 0, 1}, true), nullptr);
    DestroyPhysicalWorld(world);
    ReleaseShape(shape);
}
