/*
 * Compares the mass, centre of mass and inertia tensor of shapes with values worked out by hand.
 * Simple shapes come first, then convex hulls, and then placed, scaled and compound shapes whose
 * expected values are often built from the properties of their parts. Inertia is taken about the
 * shape's own centre of mass throughout, so an offset matters just where several children are
 * combined. Settings that cannot form a shape must return an error, and the last test splits a
 * rotated tensor back into axes and moments.
 */
#include "ShapeTestSupport.h"
#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/CapsuleShape.h"
#include "engine/Shapes/ConvexHullShape.h"
#include "engine/Shapes/CylinderShape.h"
#include "engine/Shapes/MutableCompoundShape.h"
#include "engine/Shapes/ScaledShape.h"
#include "engine/Shapes/SphereShape.h"
#include "engine/Shapes/StaticCompoundShape.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace JPH;
using namespace ShapeTest;

constexpr float cPi = std::numbers::pi_v<float>;

// Checks the whole 3x3 part, so products of inertia that should be zero are covered too. The
// tolerance is relative above 1 and absolute below: with the default, an expected 2080 may be off
// by 0.208, an expected 0 by 0.0001.
void ExpectInertia(const MassProperties& inProperties, Vec3 inDiagonal, float inTolerance = 1.0e-4f)
{
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
        {
            const float expected = r == c ? inDiagonal[r] : 0.0f;
            EXPECT_NEAR(inProperties.mInertia(r, c), expected, inTolerance * std::max(1.0f, std::fabs(expected)))
                << "element " << r << "," << c;
        }
    // The corner outside the 3x3 part must stay exactly 1, which keeps the tensor usable as an
    // affine 4x4 matrix.
    EXPECT_EQ(inProperties.mInertia(3, 3), 1.0f);
}

// A template so that SetDensity is called on the concrete type. The raw pointer of a newly made
// shape passes into the returned Ref, which holds it from then on.
template <class T>
Ref<Shape> WithDensity(T* inShape, float inDensity)
{
    inShape->SetDensity(inDensity);
    return inShape;
}

TEST(shapes_MassProperties, PrimitivesMatchClosedForms)
{
    // Full sizes 2 x 4 x 6 give a volume of 48, times density 10.
    const Ref<Shape> box = WithDensity(new BoxShape(Vec3(1, 2, 3)), 10.0f);
    EXPECT_FLOAT_EQ(box->GetMassProperties().mMass, 480.0f);
    // m/12 (b^2 + c^2) with full sizes 2, 4, 6.
    ExpectInertia(box->GetMassProperties(), Vec3(480.0f / 12 * 52, 480.0f / 12 * 40, 480.0f / 12 * 20));

    const Ref<Shape> sphere = WithDensity(new SphereShape(2.0f), 3.0f);
    const float sphereMass = 3.0f * 4.0f / 3.0f * cPi * 8.0f;
    EXPECT_FLOAT_EQ(sphere->GetMassProperties().mMass, sphereMass);
    // A solid sphere has 2/5 m r^2 about any axis through its centre, here with r^2 = 4.
    ExpectInertia(sphere->GetMassProperties(), Vec3::sReplicate(0.4f * sphereMass * 4.0f));

    const Ref<Shape> cylinder = WithDensity(new CylinderShape(2.0f, 0.5f), 1.0f);
    const float cylinderMass = cPi * 0.25f * 4.0f;
    EXPECT_FLOAT_EQ(cylinder->GetMassProperties().mMass, cylinderMass);
    // The cylinder stands along y with radius 0.5 and full height 4. Across the axis the formula
    // is m (3 r^2 + h^2) / 12, and about the axis m r^2 / 2, which is why the middle element
    // differs.
    const float across = cylinderMass * (3 * 0.25f + 16.0f) / 12.0f;
    ExpectInertia(cylinder->GetMassProperties(), Vec3(across, 0.5f * cylinderMass * 0.25f, across));

    // Capsule: cylinder of height 2 and two hemispheres of radius 1, density 1.
    const Ref<Shape> capsule = WithDensity(new CapsuleShape(1.0f, 1.0f), 1.0f);
    const float cylinderPart = cPi * 2.0f, spheresPart = 4.0f / 3.0f * cPi;
    EXPECT_FLOAT_EQ(capsule->GetMassProperties().mMass, cylinderPart + spheresPart);
    // The two hemispheres together make one sphere, but their centres of mass lie 3/8 r beyond the
    // ends of the cylinder. With half height 1 and r = 1 the shift adds 1^2 + 2 * 3/8 = 1.75 to
    // the 0.4 of a sphere.
    const float capsuleAcross = cylinderPart * (3 + 4) / 12.0f + spheresPart * (0.4f + 1 + 0.75f);
    ExpectInertia(
        capsule->GetMassProperties(), Vec3(capsuleAcross, 0.5f * cylinderPart + 0.4f * spheresPart, capsuleAcross));
}

TEST(shapes_MassProperties, ConvexRadiusDoesNotShrinkTheBox)
{
    // A unit cube of density 1 has mass 1 and moments of 1/6. Cutting the corners round by the
    // radius of 0.2 would make both smaller.
    const Ref<Shape> rounded = WithDensity(new BoxShape(Vec3::sReplicate(0.5f), 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(rounded->GetMassProperties().mMass, 1.0f);
    ExpectInertia(rounded->GetMassProperties(), Vec3::sReplicate(1.0f / 6.0f));
}

TEST(shapes_MassProperties, DefaultDensityIs1000)
{
    const Ref<Shape> box = new BoxShape(Vec3::sReplicate(0.5f));
    EXPECT_FLOAT_EQ(box->GetMassProperties().mMass, 1000.0f);
}

TEST(shapes_MassProperties, HullIsIntegratedOverItsVolume)
{
    // An off-centre box given as 8 corners plus interior points, and a tetrahedron.
    ConvexHullShapeSettings cube;
    // The bits of i choose the corners of x 1 to 3, y -1 to 1 and z 0 to 2: a volume of 8 about
    // (2, 0, 1), so density 2 gives mass 16.
    for (int i = 0; i < 8; ++i)
        cube.mPoints.push_back(Vec3(i & 1 ? 3.0f : 1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 2.0f : 0.0f));
    // Lies in the middle of the cube, so it must change neither the volume nor the centre.
    cube.mPoints.push_back(Vec3(2.0f, 0.0f, 1.0f));
    cube.mDensity = 2.0f;
    const Ref<Shape> hull = CreateOrFail(cube);
    ASSERT_NE(hull, nullptr);
    EXPECT_NEAR(hull->GetMassProperties().mMass, 16.0f, 1.0e-4f);
    EXPECT_TRUE(hull->GetCenterOfMass().IsClose(Vec3(2, 0, 1), 1.0e-10f));
    ExpectInertia(hull->GetMassProperties(), Vec3::sReplicate(16.0f / 12.0f * 8.0f));

    ConvexHullShapeSettings tetrahedron;
    tetrahedron.mPoints = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    // The corner tetrahedron has a volume of 1/6, so this density makes the mass 1.
    tetrahedron.mDensity = 6.0f;
    const Ref<Shape> tetra = CreateOrFail(tetrahedron);
    ASSERT_NE(tetra, nullptr);
    EXPECT_NEAR(tetra->GetMassProperties().mMass, 1.0f, 1.0e-5f);
    EXPECT_TRUE(tetra->GetCenterOfMass().IsClose(Vec3::sReplicate(0.25f), 1.0e-10f));
    // The unit corner tetrahedron of mass 1 about its centroid: second moments
    // x^2 -> 1/10 - 1/16, xy -> 1/20 - 1/16, so Ixx = 3/40 and Ixy = 1/80.
    const MassProperties properties = tetra->GetMassProperties();
    EXPECT_NEAR(properties.mInertia(0, 0), 3.0f / 40.0f, 1.0e-5f);
    // The tensor stores products of inertia with a minus sign: -(1/20 - 1/16) = +1/80.
    EXPECT_NEAR(properties.mInertia(0, 1), 1.0f / 80.0f, 1.0e-5f);
    EXPECT_NEAR(properties.mInertia(1, 2), 1.0f / 80.0f, 1.0e-5f);
}

TEST(shapes_MassProperties, HullSettingsRefuseWhatSpansNoVolume)
{
    struct Case
    {
        const char* name;
        std::vector<Vec3> points;
        float convexRadius;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case has one reason to be refused. The negative radius comes with a valid tetrahedron,
    // so the points cannot be the cause, and the last case has a single NaN coordinate.
    const Case cases[] = {
        {"no points", {}, 0.05f},
        {"two points", {Vec3(0, 0, 0), Vec3(1, 0, 0)}, 0.05f},
        {"points on a line", {Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(2, 2, 2), Vec3(3, 3, 3)}, 0.05f},
        {"one point repeated", {Vec3(1, 2, 3), Vec3(1, 2, 3), Vec3(1, 2, 3)}, 0.05f},
        {"negative convex radius", {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}, -0.1f},
        {"not finite point", {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, nan, 1)}, 0.05f},
    };
    for (const Case& c : cases)
    {
        ConvexHullShapeSettings settings;
        settings.mPoints.assign(c.points.begin(), c.points.end());
        settings.mMaxConvexRadius = c.convexRadius;
        const Shape::ShapeResult result = settings.Create();
        EXPECT_TRUE(result.HasError()) << c.name;
        // The error text is read just when there is an error; the line above has already reported
        // a case that wrongly succeeded.
        EXPECT_FALSE(result.HasError() && result.GetError().empty()) << c.name;
    }
}

TEST(shapes_MassProperties, PlacedShapeMovesAndTurnsItsMassProperties)
{
    const Ref<Shape> box = WithDensity(new BoxShape(Vec3(1, 2, 3)), 1.0f);
    const Quat quarterTurnZ = Quat::sRotation(Vec3::sAxisZ(), 0.5f * cPi);
    const Ref<Shape> placed = PlacedAsCompoundOfOne(Vec3(5, 6, 7), quarterTurnZ, box);
    ASSERT_NE(placed, nullptr);

    EXPECT_TRUE(placed->GetCenterOfMass().IsClose(Vec3(5, 6, 7), 1.0e-10f));
    // With mass 48 the moments are 208, 160 and 80, so the placed box must show 160, 208 and 80.
    const MassProperties inner = box->GetMassProperties();
    const MassProperties outer = placed->GetMassProperties();
    EXPECT_FLOAT_EQ(outer.mMass, inner.mMass);
    // A quarter turn about z swaps the x and y moments; the offset does not enter.
    ExpectInertia(outer, Vec3(inner.mInertia(1, 1), inner.mInertia(0, 0), inner.mInertia(2, 2)), 1.0e-3f);
}

TEST(shapes_MassProperties, ScaledShapeScalesMassAndInertia)
{
    const Ref<Shape> box = WithDensity(new BoxShape(Vec3(1, 2, 3)), 1.0f);
    // Doubling the lengths multiplies the volume by 8 and the inertia by 2^5 = 32: mass 48 becomes
    // 384 and the x moment 208 becomes 6656, the same as for a box built at twice the size.
    const Ref<Shape> scaled = new ScaledShape(box, Vec3::sReplicate(2.0f));
    const Ref<Shape> bigger = WithDensity(new BoxShape(Vec3(2, 4, 6)), 1.0f);
    EXPECT_FLOAT_EQ(scaled->GetMassProperties().mMass, bigger->GetMassProperties().mMass);
    ExpectInertia(scaled->GetMassProperties(), bigger->GetMassProperties().mInertia.GetDiagonal3(), 1.0e-4f);
}

TEST(shapes_MassProperties, CompoundSumsChildrenAboutItsCentreOfMass)
{
    // Two unit spheres of different density on the x axis.
    const Ref<Shape> light = WithDensity(new SphereShape(1.0f), 1.0f);
    const Ref<Shape> heavy = WithDensity(new SphereShape(1.0f), 3.0f);
    StaticCompoundShapeSettings settings;
    settings.AddShape(Vec3(-2, 0, 0), Quat::sIdentity(), light);
    settings.AddShape(Vec3(2, 0, 0), Quat::sIdentity(), heavy);
    const Ref<Shape> compound = CreateOrFail(settings);
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->GetType(), EShapeType::Compound);

    const float m1 = light->GetMassProperties().mMass, m2 = heavy->GetMassProperties().mMass;
    // The masses are in the ratio 1 to 3, so the centre is (-2 + 6) / 4 = 1, nearer to the heavy
    // sphere.
    const float centre = (-2 * m1 + 2 * m2) / (m1 + m2);
    EXPECT_TRUE(compound->GetCenterOfMass().IsClose(Vec3(centre, 0, 0), 1.0e-10f));
    const MassProperties properties = compound->GetMassProperties();
    EXPECT_FLOAT_EQ(properties.mMass, m1 + m2);
    const float own = 0.4f * (m1 + m2);
    // Parallel axis theorem: the spheres are 3 and 1 away from the centre, which adds 9 m1 + 1 m2.
    // Both centres lie on the x axis, so the moment about x stays the sum of the spheres' own.
    const float offAxis = own + m1 * Square(-2 - centre) + m2 * Square(2 - centre);
    ExpectInertia(properties, Vec3(own, offAxis, offAxis), 1.0e-4f);
}

// Both compound kinds keep a single child as a compound of one: sub-shape 0 with its user
// data, at the origin or placed, with the child's mass about the placed centre.
template <class Settings>
void ExpectCompoundOfOne(EShapeSubType inSubType)
{
    struct Placement
    {
        Vec3 mPosition;
        Quat mRotation;
        Vec3 mBoundsMax;
    };
    // The quarter turn about z swaps the x and y half extents to (2, 1, 3), and the offset of 1 in
    // x moves the upper bound to (3, 1, 3).
    const Placement placements[] = {
        {Vec3::sZero(), Quat::sIdentity(), Vec3(1, 2, 3)},
        {Vec3(1, 0, 0), Quat::sRotation(Vec3::sAxisZ(), 0.5f * cPi), Vec3(3, 1, 3)},
    };
    const Ref<Shape> box = WithDensity(new BoxShape(Vec3(1, 2, 3)), 1.0f);
    for (const Placement& placement : placements)
    {
        Settings settings;
        settings.AddShape(placement.mPosition, placement.mRotation, box, 17);
        const Ref<Shape> shape = CreateOrFail(settings);
        ASSERT_NE(shape, nullptr);
        // The compound must not collapse into the bare box, even for the placement that changes
        // nothing. The cast below relies on this check.
        ASSERT_EQ(shape->GetSubType(), inSubType);
        const auto& compound = static_cast<const CompoundShape&>(*shape);
        ASSERT_EQ(compound.GetNumSubShapes(), 1u);
        // The same object, not a copy of the box.
        EXPECT_EQ(compound.GetSubShape(0).mShape.GetPtr(), box.GetPtr());
        EXPECT_EQ(compound.GetSubShape(0).mUserData, 17u);
        // With one child there is nothing to tell apart, so the compound takes no bits from the
        // sub-shape id.
        EXPECT_EQ(compound.GetSubShapeIDBits(), 0u);
        EXPECT_TRUE(compound.GetCenterOfMass().IsClose(placement.mPosition, 1.0e-10f));
        EXPECT_TRUE(compound.GetLocalBounds().mMax.IsClose(placement.mBoundsMax, 1.0e-10f));
        EXPECT_NEAR(compound.GetMassProperties().mMass, box->GetMassProperties().mMass, 1.0e-4f);
    }
}

TEST(shapes_MassProperties, OneChildCompoundIsACompoundOfOne)
{
    ExpectCompoundOfOne<StaticCompoundShapeSettings>(EShapeSubType::StaticCompound);
    ExpectCompoundOfOne<MutableCompoundShapeSettings>(EShapeSubType::MutableCompound);
}

TEST(shapes_MassProperties, CompoundSettingsRefuseMissingShapes)
{
    StaticCompoundShapeSettings empty;
    EXPECT_TRUE(empty.Create().HasError());

    StaticCompoundShapeSettings withoutShape;
    // The cast gives the null the type of a shape pointer. A valid child follows it, so one good
    // shape must not hide the missing one.
    withoutShape.AddShape(Vec3::sZero(), Quat::sIdentity(), static_cast<const Shape*>(nullptr));
    withoutShape.AddShape(Vec3(1, 0, 0), Quat::sIdentity(), new SphereShape(1.0f));
    const Shape::ShapeResult result = withoutShape.Create();
    ASSERT_TRUE(result.HasError());
    EXPECT_FALSE(result.GetError().empty());
}

TEST(shapes_MassProperties, PrincipalMomentsOfARotatedBox)
{
    const Ref<Shape> box = WithDensity(new BoxShape(Vec3(1, 2, 3)), 1.0f);
    const Quat rotation = Quat::sRotation(Vec3(1, 2, 3).Normalized(), 0.7f);
    // Rotates a copy, so the box still reports the unrotated moments that are read for the
    // comparison at the end.
    MassProperties properties = box->GetMassProperties();
    properties.Rotate(Mat44::sRotation(rotation));

    Mat44 axes;
    Vec3 moments;
    ASSERT_TRUE(properties.DecomposePrincipalMomentsOfInertia(axes, moments));
    // A determinant of +1 means the axes form a proper rotation. With -1 they would include a
    // reflection, which no quaternion can express.
    EXPECT_NEAR(axes.GetDeterminant3x3(), 1.0f, 1.0e-5f);
    // axes * diag(moments) * axes^T rebuilds the tensor.
    const Mat44 rebuilt = axes.Multiply3x3(Mat44::sScale(moments)).Multiply3x3(axes.Transposed3x3());
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            EXPECT_NEAR(rebuilt(r, c), properties.mInertia(r, c), 1.0e-3f);
    // The moments are those of the unrotated box, in some order.
    std::vector<float> sorted = {moments.GetX(), moments.GetY(), moments.GetZ()};
    // The order of the moments is not fixed, so both lists are sorted; for this box each should
    // read about 80, 160, 208.
    std::sort(sorted.begin(), sorted.end());
    const Vec3 original = box->GetMassProperties().mInertia.GetDiagonal3();
    std::vector<float> expected = {original.GetX(), original.GetY(), original.GetZ()};
    std::sort(expected.begin(), expected.end());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(sorted[i], expected[i], 1.0e-3f);
}

} // namespace
