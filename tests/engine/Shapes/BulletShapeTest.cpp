/*
 * Checks the Bullet collision shapes that stand behind the engine's shapes, mostly by asking for
 * the farthest point in a direction and comparing it with the geometry that was requested.
 * ShapeAccess::BodyShapeOf supplies the Bullet shape, which is expressed about the centre of mass
 * and in the principal frame, so results for placed shapes are mapped back before they are
 * compared. The later tests cover child transforms and ids in compounds, sharing of one Bullet
 * shape between children, and dimensions that are zero, negative or NaN.
 */
#include "ShapeTestSupport.h"
#include "engine/Bullet/Conversions.h"
#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/ConvexHullShape.h"
#include "engine/Shapes/ScaledShape.h"
#include "engine/Shapes/ShapeAccess.h"
#include "engine/Shapes/SphereShape.h"
#include "engine/Shapes/StaticCompoundShape.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

namespace {

using namespace JPH;
using namespace ShapeTest;

// Farthest point of a convex Bullet shape along a direction, margin included.
btVector3 Support(const btCollisionShape* inShape, const btVector3& inDirection)
{
    // The cast is unchecked, so a compound must not be passed here: SupportInShapeSpace steps down
    // to the child first.
    return static_cast<const btConvexShape*>(inShape)->localGetSupportingVertex(inDirection);
}

// The three low bits of i pick the signs of x, y and z, so i = 5 gives the corner (+, -, +). The
// radius is handed over as an upper limit, and callers check the result for null.
Ref<Shape> CubeHull(Vec3 inCentre, float inHalfExtent, float inConvexRadius)
{
    ConvexHullShapeSettings settings;
    for (int i = 0; i < 8; ++i)
        settings.mPoints.push_back(
            inCentre + Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f) * inHalfExtent);
    settings.mMaxConvexRadius = inConvexRadius;
    return CreateOrFail(settings);
}

TEST(shapes_BulletShape, BoxCollidesAtItsHalfExtents)
{
    // Three different half extents, so that swapped axes would show in the corner below.
    const Ref<Shape> box = new BoxShape(Vec3(0.5f, 1.0f, 2.0f), 0.05f);
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*box);
    ASSERT_EQ(bullet->getShapeType(), BOX_SHAPE_PROXYTYPE);
    EXPECT_NEAR(bullet->getMargin(), 0.05, 1.0e-9);
    // The margin is part of the support point. Landing on exactly (0.5, 1, 2) shows that the 0.05
    // lies inside the box and is not added around it.
    const btVector3 corner = Support(bullet, btVector3(1, 1, 1));
    EXPECT_NEAR(corner.x(), 0.5, 1.0e-6);
    EXPECT_NEAR(corner.y(), 1.0, 1.0e-6);
    EXPECT_NEAR(corner.z(), 2.0, 1.0e-6);
}

TEST(shapes_BulletShape, ConvexRadiusAboveAHalfExtentIsLimited)
{
    // The radius is five times the half extent. Taken as given, it would leave a core of 0.01 -
    // 0.05 = -0.04, so the margin has to be cut down while the outer size stays 0.01.
    const Ref<Shape> box = new BoxShape(Vec3::sReplicate(0.01f), 0.05f);
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*box);
    EXPECT_LE(bullet->getMargin(), 0.01 + 1.0e-9);
    EXPECT_NEAR(Support(bullet, btVector3(1, 0, 0)).x(), 0.01, 1.0e-6);
}

TEST(shapes_BulletShape, HullIsShrunkByItsRadiusAndCollidesAtItsPoints)
{
    const Ref<Shape> hull = CubeHull(Vec3::sZero(), 1.0f, 0.05f);
    ASSERT_NE(hull, nullptr);
    EXPECT_NEAR(static_cast<const ConvexHullShape&>(*hull).GetConvexRadius(), 0.05f, 1.0e-6f);
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*hull);
    ASSERT_EQ(bullet->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
    EXPECT_NEAR(bullet->getMargin(), 0.05, 1.0e-6);
    // The points lie at 1.0. With the core drawn in to 0.95 the margin of 0.05 brings the surface
    // back to 1.0; without the shrinking it would sit at 1.05.
    EXPECT_NEAR(Support(bullet, btVector3(1, 0, 0)).x(), 1.0, 2.0e-4);
    EXPECT_NEAR(Support(bullet, btVector3(0, -1, 0)).y(), -1.0, 2.0e-4);
}

TEST(shapes_BulletShape, OffCentreHullIsExpressedAboutItsCentreOfMass)
{
    const Ref<Shape> hull = CubeHull(Vec3(10, 0, 0), 1.0f, 0.0f);
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->GetCenterOfMass().IsClose(Vec3(10, 0, 0), 1.0e-8f));
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*hull);
    ASSERT_EQ(bullet->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
    // The hull spans x 9 to 11 in shape space. About its centre of mass at 10 that becomes -1 to
    // 1, which is what Bullet must see.
    EXPECT_NEAR(Support(bullet, btVector3(1, 0, 0)).x(), 1.0, 1.0e-5);
    EXPECT_NEAR(Support(bullet, btVector3(-1, 0, 0)).x(), -1.0, 1.0e-5);
}

// Support point of a Bullet body shape, mapped back from the principal frame to shape space.
Vec3 SupportInShapeSpace(const Shape& inShape, Vec3 inDirection)
{
    // Maps from the principal frame of the body to shape space. A direction goes the other way by
    // the transposed rotation alone, since translation has no meaning for it.
    const Mat44 principal = Mat44::sRotationTranslation(inShape.GetPrincipalRotation(), inShape.GetCenterOfMass());
    const Vec3 local = principal.Multiply3x3Transposed(inDirection);
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(inShape);
    btTransform childTransform = btTransform::getIdentity();
    // Child 0 is the one followed, so for compounds the answer holds when there is a single child.
    // For other shapes the child transform stays the identity and the steps below change nothing.
    if (bullet->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
    {
        const auto* compound = static_cast<const btCompoundShape*>(bullet);
        childTransform = compound->getChildTransform(0);
        bullet = compound->getChildShape(0);
    }
    const btVector3 direction =
        childTransform.getBasis().transpose() * btVector3(local.GetX(), local.GetY(), local.GetZ());
    // The direction was turned into the child's frame, so the point found there needs the whole
    // child transform, offset included, to come back.
    const btVector3 point = childTransform * Support(bullet, direction);
    return principal * Vec3(float(point.x()), float(point.y()), float(point.z()));
}

TEST(shapes_BulletShape, PlacedShapeCollidesWhereItWasPlaced)
{
    const Quat rotation = Quat::sRotation(Vec3(1, 1, 0).Normalized(), 0.3f);
    // The box with unequal sides has distinct principal moments. The cube's are all equal, so its
    // inertia does not determine the principal axes, and the placement must come out right
    // whatever axes are chosen.
    const Ref<Shape> boxes[] = {new BoxShape(Vec3(1, 2, 3)), new BoxShape(Vec3::sReplicate(1.0f))};
    for (const Ref<Shape>& box : boxes)
    {
        const Ref<Shape> placed = PlacedAsCompoundOfOne(Vec3(4, 5, 6), rotation, box);
        ASSERT_NE(placed, nullptr);
        const Vec3 halfExtent = static_cast<const BoxShape&>(*box).GetHalfExtent();
        for (const Vec3 direction : {Vec3(1, 0.2f, 0.1f), Vec3(-0.3f, 1, -0.5f), Vec3(0.1f, -0.4f, -1)})
        {
            const Vec3 local = rotation.Conjugated() * direction;
            // The farthest point of a box is the corner whose signs match the direction in the
            // box's own frame. If the rotation were the identity, the direction (1, 0.2, 0.1) on
            // the first box would pick (1, 2, 3), which is placed at (5, 7, 9).
            const Vec3 corner(std::copysign(halfExtent.GetX(), local.GetX()),
                std::copysign(halfExtent.GetY(), local.GetY()), std::copysign(halfExtent.GetZ(), local.GetZ()));
            const Vec3 expected = Vec3(4, 5, 6) + rotation * corner;
            EXPECT_TRUE(SupportInShapeSpace(*placed, direction).IsClose(expected, 1.0e-8f));
        }
    }
}

TEST(shapes_BulletShape, CompoundOfOneGetsOneBulletChildThatCarriesThePlacement)
{
    const Vec3 position(4, 5, 6);
    const Quat rotation = Quat::sRotation(Vec3::sAxisZ(), 0.5f);
    const Ref<Shape> placed = PlacedAsCompoundOfOne(position, rotation, new BoxShape(Vec3::sReplicate(1.0f)));
    ASSERT_NE(placed, nullptr);
    const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*placed);
    ASSERT_EQ(bullet->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    const auto* compound = static_cast<const btCompoundShape*>(bullet);
    ASSERT_EQ(compound->getNumChildShapes(), 1);

    // The principal frame and the child transform together place the cube as given.
    const Mat44 principal = Mat44::sRotationTranslation(placed->GetPrincipalRotation(), placed->GetCenterOfMass());
    const btTransform child = ToBullet(principal) * compound->getChildTransform(0);
    EXPECT_TRUE(ToVec3(child.getOrigin()).IsClose(position, 1.0e-10f));
    // A quaternion and its negation describe the same rotation, so either sign is accepted.
    EXPECT_TRUE(ToQuat(child.getRotation()).IsClose(rotation, 1.0e-10f) ||
        ToQuat(child.getRotation()).IsClose(-rotation, 1.0e-10f));

    // A compound of one takes no bits, so the child's id is the empty one, and it names
    // sub-shape 0.
    const SubShapeID id = placed->GetSubShapeIDOfBulletChild(0);
    EXPECT_TRUE(id.IsEmpty());
    SubShapeID rest;
    EXPECT_EQ(static_cast<const CompoundShape&>(*placed).GetSubShapeIndexFromID(id, rest), 0u);
    EXPECT_TRUE(rest.IsEmpty());

    // The principal frame rebuilds the inertia tensor.
    const Mat44 axes = Mat44::sRotation(placed->GetPrincipalRotation());
    const Mat44 rebuilt =
        axes.Multiply3x3(Mat44::sScale(placed->GetPrincipalMoments())).Multiply3x3(axes.Transposed3x3());
    const MassProperties properties = placed->GetMassProperties();
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            EXPECT_NEAR(rebuilt(r, c), properties.mInertia(r, c), 1.0e-3f * properties.mInertia(0, 0));
}

TEST(shapes_BulletShape, CompoundChildrenOfOneShapeShareItsBulletShape)
{
    const Ref<Shape> sphere = new SphereShape(0.5f);
    StaticCompoundShapeSettings settings;
    for (int i = 0; i < 4; ++i)
        settings.AddShape(Vec3(float(i), 0, 0), Quat::sIdentity(), sphere);
    const Shape::ShapeResult result = settings.Create();
    ASSERT_TRUE(result.IsValid());
    const Ref<Shape> compound = result.Get();

    const auto* bullet = static_cast<const btCompoundShape*>(ShapeAccess::BodyShapeOf(*compound));
    ASSERT_EQ(bullet->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    ASSERT_EQ(bullet->getNumChildShapes(), 4);
    for (int i = 0; i < 4; ++i)
    {
        // Compares pointers: the four children refer to one Bullet shape and differ in their
        // transforms.
        EXPECT_EQ(bullet->getChildShape(i), bullet->getChildShape(0));
        // Children sit about the compound's centre of mass, x = 1.5.
        EXPECT_NEAR(bullet->getChildTransform(i).getOrigin().x(), double(i) - 1.5, 1.0e-6);
        // Four children need two bits. The index fills the low two and the bits above stay set, so
        // child 2 has the id 0xFFFFFFFE.
        EXPECT_EQ(compound->GetSubShapeIDOfBulletChild(i).GetValue(), 0xFFFFFFFCu | uint32(i));
    }
}

TEST(shapes_BulletShape, DegenerateDimensionsStillGiveABulletShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A hull without thickness is accepted: flat, without volume and mass.
    ConvexHullShapeSettings flat;
    // Four corners of a unit square in the plane y = 0.
    flat.mPoints = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1)};
    const Shape::ShapeResult flatResult = flat.Create();
    ASSERT_TRUE(flatResult.IsValid());
    EXPECT_EQ(flatResult.Get()->GetMassProperties().mMass, 0.0f);
    // The last four come straight from constructors, which return no result that could carry an
    // error, so bad dimensions still have to end in a usable Bullet shape with bounds that are not
    // NaN.
    const Ref<Shape> shapes[] = {
        flatResult.Get(),
        new SphereShape(nan),
        new SphereShape(-1.0f),
        new BoxShape(Vec3(0, -1, nan)),
        new ScaledShape(new SphereShape(1.0f), Vec3::sZero()),
    };
    for (const Ref<Shape>& shape : shapes)
    {
        const btCollisionShape* bullet = ShapeAccess::BodyShapeOf(*shape);
        ASSERT_NE(bullet, nullptr);
        btVector3 minimum, maximum;
        bullet->getAabb(btTransform::getIdentity(), minimum, maximum);
        EXPECT_FALSE(std::isnan(minimum.x()) || std::isnan(maximum.z()));
    }
}

} // namespace
