/*
 * Checks the mass and the angular velocity that the exported functions derive from a shape,
 * against values worked out by hand. It also fixes two edge cases that behave differently: a shape
 * without mass gives NaN silently, while a handle without a shape gives zeros and an Error.
 */
#include "ShapeApiTestSupport.h"

#include <cmath>
#include <numbers>

namespace {

using shapes_ApiMass = ShapeApiTest;

constexpr float cPi = std::numbers::pi_v<float>;

// The shape is made by a function and not stored, so that it is created and released one case at a
// time.
struct MassCase
{
    const char* name;
    ShapeWrapper* (*create)();
    float mass;
};

const JVecF3 cUnitCube[] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
    {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
// At namespace scope, so that the lambdas of the table can use it without a capture, which they
// need to convert to plain function pointers.
JVecF3 gTriangleOutline[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};

TEST_F(shapes_ApiMass, ShapesWeighDensityTimesVolume)
{
    // Boxes take half extents: (1, 2, 3) is 2 x 4 x 6 = 48 in volume, 480 at density 10. The
    // cylinder takes half its height and its radius: pi x 0.25 x 4 = pi. The spheres of the
    // compound overlap, yet each counts in full.
    const MassCase cases[] = {
        {"cube of half extent 0.5", [] { return CreateBoxShape(0.5f, 1.0f); }, 1.0f},
        {"box (1, 2, 3) of density 10",
            [] {
                return CreateBoxShapeWithDimensions(JVecF3{1, 2, 3}, 10.0f);
            },
            480.0f},
        {"cube smaller than its convex radius", [] { return CreateBoxShape(0.01f, 1.0f); }, 8.0e-6f},
        {"unit sphere", [] { return CreateSphereShape(1.0f, 1.0f); }, 4.0f / 3.0f * cPi},
        {"sphere of density 0", [] { return CreateSphereShape(1.0f, 0.0f); }, 0.0f},
        {"cylinder of height 4 and diameter 1", [] { return CreateCylinderShape(2.0f, 0.5f, 1.0f); }, cPi},
        {"hull of a unit cube scaled by 2", [] { return CreateConvexShape(cUnitCube, 8, 3.0f, 2.0f, 0.05f); }, 24.0f},
        // Outline area 2 (after scale 2) x thickness 0.4 x density 3.
        {"extruded microbe hull", [] { return CreateMicrobeShapeConvex(gTriangleOutline, 3, 3.0f, 2.0f, 0.4f); }, 2.4f},
        {"sphere compound of three points", [] { return CreateMicrobeShapeSpheres(gTriangleOutline, 3, 1.0f, 0.25f); },
            3 * 4.0f / 3.0f * cPi / 64.0f},
    };
    for (const MassCase& c : cases)
    {
        ShapeWrapper* shape = c.create();
        // The tolerance grows with the mass, so the tiny cube of 8.0e-6 is checked as strictly as
        // the large box; the constant term leaves some room where the expected mass is 0.
        EXPECT_NEAR(ShapeGetMass(shape), c.mass, 1.0e-5f * c.mass + 1.0e-12f) << c.name;
        ReleaseShape(shape);
    }
}

TEST_F(shapes_ApiMass, AngularVelocityUsesTheInverseInertia)
{
    ShapeWrapper* cube = CreateBoxShape(0.5f, 1.0f);
    // A unit cube of mass 1 has inertia 1/6 about each axis, so the inverse is 6. Times the last
    // argument 0.5 that makes 3, hence (3, 6, 9).
    const JVecF3 turned = ShapeCalculateResultingAngularVelocity(cube, JVecF3{1, 2, 3}, 0.5f);
    EXPECT_NEAR(turned.x, 3.0f, 1.0e-4f);
    EXPECT_NEAR(turned.y, 6.0f, 1.0e-4f);
    EXPECT_NEAR(turned.z, 9.0f, 1.0e-4f);

    const JVecF3 still = ShapeCalculateResultingAngularVelocity(cube, JVecF3{1, 2, 3}, 0.0f);
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
    EXPECT_EQ(still.z, 0.0f);
    ReleaseShape(cube);

    // A long box: only the diagonal of the inverse inertia enters.
    ShapeWrapper* box = CreateBoxShapeWithDimensions(JVecF3{1, 2, 3}, 10.0f);
    const JVecF3 boxTurned = ShapeCalculateResultingAngularVelocity(box, JVecF3{1, 1, 1}, 1.0f);
    // The full sides are 2, 4 and 6. About x the inertia is 480 x (16 + 36) / 12, and its inverse
    // is 12 / (480 x 52); y uses 4 + 36 and z uses 4 + 16.
    EXPECT_NEAR(boxTurned.x, 12.0f / (480.0f * 52.0f), 1.0e-7f);
    EXPECT_NEAR(boxTurned.y, 12.0f / (480.0f * 40.0f), 1.0e-7f);
    EXPECT_NEAR(boxTurned.z, 12.0f / (480.0f * 20.0f), 1.0e-7f);
    ReleaseShape(box);
}

TEST_F(shapes_ApiMass, WeightlessShapeTurnsIntoNaN)
{
    ShapeWrapper* sphere = CreateSphereShape(1.0f, 0.0f);
    const JVecF3 turned = ShapeCalculateResultingAngularVelocity(sphere, JVecF3{1, 2, 3}, 0.5f);
    EXPECT_TRUE(std::isnan(turned.x) && std::isnan(turned.y) && std::isnan(turned.z));
    // The NaN result is not reported in the log, so a caller has to look at the values.
    EXPECT_EQ(CountAtLevel(cWarning) + CountAtLevel(cError), 0);
    ReleaseShape(sphere);
}

TEST_F(shapes_ApiMass, HandleWithoutShapeGivesNeutralResultsAndAnError)
{
    ShapeWrapper* empty = CreateConvexShape(nullptr, 0, 1.0f, 1.0f, 0.05f);
    // Drops the Warning of the refused hull, so the counts below cover the two queries alone.
    Messages().clear();

    EXPECT_EQ(ShapeGetMass(empty), 0.0f);
    const JVecF3 turned = ShapeCalculateResultingAngularVelocity(empty, JVecF3{1, 2, 3}, 0.5f);
    EXPECT_EQ(turned.x, 0.0f);
    EXPECT_EQ(turned.y, 0.0f);
    EXPECT_EQ(turned.z, 0.0f);
    EXPECT_EQ(CountAtLevel(cError), 2);
    EXPECT_EQ(Count("ShapeGetMass refused a shape handle that holds no shape", cError), 1);
    EXPECT_EQ(Count("ShapeCalculateResultingAngularVelocity refused a shape handle that holds no shape", cError), 1);
    ReleaseShape(empty);
}

} // namespace
