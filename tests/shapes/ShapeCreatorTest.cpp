/*
 * Tests the shape builders beneath the exported functions: microbe hulls, sphere compounds, static
 * and mutable compounds, meshes, and the hand-over of a shape to a host handle. The results are
 * inspected through engine types and exact reference counts, so raw pointers are used where
 * another counted reference would change the number. The index tests rest on a compound reading
 * its child index from the lowest bits of a sub-shape ID.
 */
#include "shapes/ShapeCreator.h"

#include "engine/Shapes/ConvexHullShape.h"
#include "engine/Shapes/MutableCompoundShape.h"
#include "engine/Shapes/SphereShape.h"
#include "shapes/ShapeWrapper.h"
#include "shapes/SimpleShapes.h"
#include "shapes/SubShapeIndex.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Quilex::Physics;

// The cast is unchecked, so the caller must pass a convex hull. Sorting by x, then y, then z makes
// the result independent of the order in which the hull builder stores its points.
std::vector<JPH::Vec3> SortedPoints(const JPH::Shape& shape)
{
    const auto& hull = static_cast<const JPH::ConvexHullShape&>(shape);
    std::vector<JPH::Vec3> points(hull.GetPoints().begin(), hull.GetPoints().end());
    std::sort(points.begin(), points.end(),
        [](JPH::Vec3 a, JPH::Vec3 b) { return std::tie(a[0], a[1], a[2]) < std::tie(b[0], b[1], b[2]); });
    return points;
}

TEST(shapes_Creator, MicrobeHullIsTheOutlineSweptAlongY)
{
    JVecF3 outline[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Scale 2 turns the outline into a triangle with legs of 2 and area 2. The thickness is not
    // scaled: 0.4 puts the two copies at y = -0.2 and 0.2. Density 1 then gives the mass 2 x 0.4 x
    // 1 = 0.8 expected below.
    const JPH::RefConst<JPH::Shape> prism =
        ShapeCreator::CreateMicrobeShapeConvex(outline, 3, 1.0f, 2.0f, 0.4f, nullptr);
    ASSERT_NE(prism, nullptr);
    ASSERT_EQ(prism->GetSubType(), JPH::EShapeSubType::ConvexHull);
    // Listed in the order SortedPoints produces, because the two lists are compared index by
    // index.
    const std::vector<JPH::Vec3> expected = {JPH::Vec3(0, -0.2f, 0), JPH::Vec3(0, -0.2f, 2), JPH::Vec3(0, 0.2f, 0),
        JPH::Vec3(0, 0.2f, 2), JPH::Vec3(2, -0.2f, 0), JPH::Vec3(2, 0.2f, 0)};
    const std::vector<JPH::Vec3> points = SortedPoints(*prism);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i].IsClose(expected[i], 1.0e-10f)) << i;

    // A negative thickness appends the upper copy first: the same prism.
    const JPH::RefConst<JPH::Shape> flipped =
        ShapeCreator::CreateMicrobeShapeConvex(outline, 3, 1.0f, 2.0f, -0.4f, nullptr);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(SortedPoints(*flipped).size(), expected.size());
    EXPECT_NEAR(flipped->GetMassProperties().mMass, prism->GetMassProperties().mMass, 1.0e-6f);
    EXPECT_NEAR(prism->GetMassProperties().mMass, 0.8f, 1.0e-6f);
    EXPECT_NEAR(prism->GetCenterOfMass().GetY(), 0.0f, 1.0e-6f);
}

TEST(shapes_Creator, SphereCompoundPlacesOneSharedSphereAtEachPoint)
{
    JVecF3 points[] = {{0, 0, 0}, {1, 2, 3}, {-1, 0, 4}};
    const JPH::RefConst<JPH::Shape> shape = ShapeCreator::CreateMicrobeShapeSpheres(points, 3, 5.0f, 1.5f, nullptr);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetSubType(), JPH::EShapeSubType::StaticCompound);
    const auto& compound = static_cast<const JPH::CompoundShape&>(*shape);
    ASSERT_EQ(compound.GetNumSubShapes(), 3u);
    // A raw pointer adds no reference, which the exact count of 3 below depends on.
    const JPH::Shape* sphere = compound.GetSubShape(0).mShape.GetPtr();
    ASSERT_EQ(sphere->GetSubType(), JPH::EShapeSubType::Sphere);
    EXPECT_FLOAT_EQ(static_cast<const JPH::SphereShape*>(sphere)->GetRadius(), 1.5f);
    EXPECT_FLOAT_EQ(static_cast<const JPH::SphereShape*>(sphere)->GetDensity(), 5.0f);
    // Held by the compound once per sub-shape, and by nothing else.
    EXPECT_EQ(sphere->GetRefCount(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        const JPH::CompoundShape::SubShape& subShape = compound.GetSubShape(k);
        EXPECT_EQ(subShape.mShape.GetPtr(), sphere);
        // The one size argument is both the sphere radius and the scale of the points: (1, 2, 3)
        // lands at (1.5, 3, 4.5).
        EXPECT_EQ(subShape.mPosition, JPH::Vec3(points[k].x, points[k].y, points[k].z) * 1.5f);
        EXPECT_EQ(subShape.mRotation, JPH::Quat::sIdentity());
        EXPECT_EQ(subShape.mUserData, 0u);
    }
}

TEST(shapes_Creator, SingleChildCompoundsKeepTheirRecordAndUseNoBits)
{
    using Build = JPH::RefConst<JPH::Shape> (*)(const std::vector<ShapeCreator::SubShape>&);
    const Build builds[] = {&ShapeCreator::CreateStaticCompound, &ShapeCreator::CreateMutableCompound};
    // The zero offset matters: a compound of one unmoved child could be replaced by the child
    // itself, and the user data 7 of its record would be lost.
    for (const Build build : builds)
        for (const JPH::Vec3 position : {JPH::Vec3::sZero(), JPH::Vec3(1, 0, 0)})
        {
            const std::vector<ShapeCreator::SubShape> subShapes = {
                {SimpleShapes::CreateBox(1.0f, 1.0f, nullptr), position, JPH::Quat::sIdentity(), 7u}};
            const JPH::RefConst<JPH::Shape> shape = build(subShapes);
            ASSERT_NE(shape, nullptr);
            ASSERT_EQ(shape->GetType(), JPH::EShapeType::Compound);
            EXPECT_EQ(static_cast<const JPH::CompoundShape&>(*shape).GetSubShape(0).mUserData, 7u);

            JPH::SubShapeID id, remainder;
            id.SetValue(0x12345678u);
            // Telling one child from none needs no bits, so the index is 0 and the whole ID is
            // passed on as the remainder.
            EXPECT_EQ(ResolveSubShapeId(*shape, id, remainder), 0u);
            EXPECT_EQ(remainder.GetValue(), 0x12345678u);
            EXPECT_EQ(ResolveTopLevelSubShapeId(shape, id), 0u);
        }
}

TEST(shapes_Creator, DecoratedCompoundHasIndexZero)
{
    const std::vector<ShapeCreator::SubShape> subShapes = {
        {SimpleShapes::CreateBox(1.0f, 1.0f, nullptr), JPH::Vec3(-2, 0, 0), JPH::Quat::sIdentity(), 0u},
        {SimpleShapes::CreateBox(1.0f, 1.0f, nullptr), JPH::Vec3(2, 0, 0), JPH::Quat::sIdentity(), 0u}};
    const JPH::RefConst<JPH::Shape> compound = ShapeCreator::CreateStaticCompound(subShapes);
    ASSERT_NE(compound, nullptr);
    JPH::SubShapeID id;
    id.SetValue(0xFFFFFFFFu);
    // Two children take one bit, and the lowest bit of this ID is 1, so the second child is meant.
    EXPECT_EQ(ResolveTopLevelSubShapeId(compound, id), 1u);
    // The outermost shape is now the scaling decorator and not a compound, so the answer is 0
    // although the same ID picks child 1 of the compound inside.
    EXPECT_EQ(ResolveTopLevelSubShapeId(SimpleShapes::Scale(compound, 2.0f), id), 0u);
    // Doubling all lengths multiplies the volume by 8: two boxes of mass 8 weigh 16, and 128 once
    // scaled.
    EXPECT_NEAR(SimpleShapes::Scale(compound, 2.0f)->GetMassProperties().mMass, 8 * compound->GetMassProperties().mMass,
        1.0e-2f);
}

TEST(shapes_Creator, MeshTakesItsListsWhetherItBuildsOrNot)
{
    JPH::VertexList vertices = {JPH::Float3(0, 0, 0), JPH::Float3(1, 0, 0), JPH::Float3(0, 0, 1)};
    JPH::IndexedTriangleList triangles = {JPH::IndexedTriangle(0, 1, 2)};
    const JPH::RefConst<JPH::Shape> mesh = ShapeCreator::CreateMesh(std::move(vertices), std::move(triangles));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetType(), JPH::EShapeType::Mesh);
    // std::move alone moves nothing, so an empty list shows that CreateMesh really took the
    // contents. The second half checks the same for a build that returns null.
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(triangles.empty());

    JPH::VertexList moreVertices = {JPH::Float3(0, 0, 0)};
    JPH::IndexedTriangleList noTriangles;
    EXPECT_EQ(ShapeCreator::CreateMesh(std::move(moreVertices), std::move(noTriangles)), nullptr);
    EXPECT_TRUE(moreVertices.empty());
}

TEST(shapes_Creator, HandOverGivesTheHostTheOnlyHandleReference)
{
    JPH::RefConst<JPH::Shape> box = SimpleShapes::CreateBox(1.0f, 1.0f, nullptr);
    const JPH::Shape* raw = box.GetPtr();
    // Moving the reference in leaves the handle as the one holder of the box, hence both counts of
    // 1. The raw pointer is valid until the handle is released at the end.
    ShapeWrapper* handle = HandShapeToHost(std::move(box));
    EXPECT_EQ(handle->GetRefCount(), 1);
    EXPECT_EQ(handle->GetShape().GetPtr(), raw);
    EXPECT_EQ(raw->GetRefCount(), 1u);
    intrusive_ptr_release(handle);
}

} // namespace
