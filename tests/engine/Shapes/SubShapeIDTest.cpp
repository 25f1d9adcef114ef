/*
 * Checks how a path through nested compounds is packed into one sub-shape id, and how deep shapes
 * may nest. The first test packs and unpacks ids by hand. The fixture then builds a compound
 * inside a compound and compares the ids it reports for its flat Bullet children with paths pushed
 * by hand, and walks one id back down to its box. The nesting tests count depth from the leaf
 * upwards and build a chain of one-child compounds until the limit refuses the next one.
 */
#include "ShapeTestSupport.h"
#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/MutableCompoundShape.h"
#include "engine/Shapes/ScaledShape.h"
#include "engine/Shapes/ShapeAccess.h"
#include "engine/Shapes/SphereShape.h"
#include "engine/Shapes/StaticCompoundShape.h"

#include <gtest/gtest.h>

namespace {

using namespace JPH;
using namespace ShapeTest;

TEST(shapes_SubShapeID, CreatorPacksLevelsFromTheLowestBitsUp)
{
    // Level 1: 3 children (2 bits), index 2; level 2: 5 children (3 bits), index 4.
    const SubShapeID id = SubShapeIDCreator().PushID(2, 2).PushID(4, 3).GetID();
    // Index 2 fills bits 0 and 1, index 4 fills bits 2 to 4 (4 << 2 = 16), and the unused bits
    // above stay ones: 0xFFFFFFE0 + 16 + 2 = 0xFFFFFFF2.
    EXPECT_EQ(id.GetValue(), 0xFFFFFFE0u | (4u << 2) | 2u);

    SubShapeID rest;
    // An id does not store its own bit counts, so each level must be popped with the count it was
    // pushed with, outermost level first.
    EXPECT_EQ(id.PopID(2, rest), 2u);
    SubShapeID last;
    EXPECT_EQ(rest.PopID(3, last), 4u);
    EXPECT_TRUE(last.IsEmpty());

    EXPECT_TRUE(SubShapeIDCreator().GetID().IsEmpty());
    SubShapeID same;
    // Popping zero bits gives index 0 and consumes nothing, which is what a one-child compound
    // needs.
    EXPECT_EQ(SubShapeID().PopID(0, same), 0u);
    EXPECT_TRUE(same.IsEmpty());
}

// Outer compound of three children; child 1 is a compound of five boxes.
class shapes_TwoLevelCompound : public testing::Test
{
protected:
    void SetUp() override
    {
        StaticCompoundShapeSettings inner;
        for (int i = 0; i < 5; ++i)
            inner.AddShape(Vec3(float(i), 0, 0), Quat::sIdentity(), new BoxShape(Vec3::sReplicate(0.4f)));
        const Shape::ShapeResult innerResult = inner.Create();
        ASSERT_TRUE(innerResult.IsValid());

        StaticCompoundShapeSettings outer;
        outer.AddShape(Vec3(0, 5, 0), Quat::sIdentity(), new SphereShape(1.0f));
        // The inner compound sits between the two spheres, so its boxes become flat children 1 to
        // 5, with a sphere before them and one after.
        outer.AddShape(Vec3(0, -5, 0), Quat::sRotation(Vec3::sAxisY(), 1.0f), innerResult.Get());
        outer.AddShape(Vec3(5, 0, 0), Quat::sIdentity(), new SphereShape(0.5f));
        const Shape::ShapeResult outerResult = outer.Create();
        ASSERT_TRUE(outerResult.IsValid());
        compound = outerResult.Get();
    }

    Ref<Shape> compound;
};

TEST_F(shapes_TwoLevelCompound, BitsAddUpOverTheLevels)
{
    EXPECT_EQ(static_cast<const CompoundShape&>(*compound).GetSubShapeIDBits(), 2u);
    // Two bits for the three outer children plus three for the five inner boxes.
    EXPECT_EQ(compound->GetSubShapeIDBitsRecursive(), 5u);
}

TEST_F(shapes_TwoLevelCompound, FlatBulletChildrenMapToFullPaths)
{
    ASSERT_NE(ShapeAccess::BodyShapeOf(*compound), nullptr);
    // Flat order is depth first, and a sphere directly in the outer compound has a path of only
    // two bits. Box 3 of the inner compound, by contrast, becomes 0xFFFFFFE0 | (3 << 2) | 1 =
    // 0xFFFFFFED.
    std::vector<uint32> expected = {SubShapeIDCreator().PushID(0, 2).GetID().GetValue()};
    for (uint i = 0; i < 5; ++i)
        expected.push_back(SubShapeIDCreator().PushID(1, 2).PushID(i, 3).GetID().GetValue());
    expected.push_back(SubShapeIDCreator().PushID(2, 2).GetID().GetValue());

    for (size_t child = 0; child < expected.size(); ++child)
        EXPECT_EQ(compound->GetSubShapeIDOfBulletChild(int(child)).GetValue(), expected[child]) << child;
    // An index just outside either end, here -1 and 7, gives the empty id.
    EXPECT_TRUE(compound->GetSubShapeIDOfBulletChild(-1).IsEmpty());
    EXPECT_TRUE(compound->GetSubShapeIDOfBulletChild(int(expected.size())).IsEmpty());
}

TEST_F(shapes_TwoLevelCompound, PathLeadsBackToTheLeaf)
{
    // Flat child 4 is box 3 of the inner compound.
    const SubShapeID id = compound->GetSubShapeIDOfBulletChild(4);
    const auto& outer = static_cast<const CompoundShape&>(*compound);
    SubShapeID rest;
    const uint first = outer.GetSubShapeIndexFromID(id, rest);
    ASSERT_EQ(first, 1u);
    const auto& inner = static_cast<const CompoundShape&>(*outer.GetSubShape(first).mShape);
    SubShapeID leaf;
    EXPECT_EQ(inner.GetSubShapeIndexFromID(rest, leaf), 3u);
    EXPECT_TRUE(leaf.IsEmpty());
}

} // namespace

TEST(shapes_Nesting, DepthCountsCompoundsAndDecorationsAboveTheDeepestLeaf)
{
    const Ref<Shape> box = new BoxShape(Vec3(0.5f, 0.5f, 0.5f));
    // A compound of one is a level of nesting, though it takes no sub-shape id bits.
    const Ref<Shape> placed = PlacedAsCompoundOfOne(Vec3(1, 0, 0), Quat::sIdentity(), box);
    ASSERT_NE(placed, nullptr);
    const Ref<Shape> scaled = new ScaledShape(placed, Vec3::sReplicate(2.0f));

    StaticCompoundShapeSettings settings;
    settings.AddShape(Vec3::sZero(), Quat::sIdentity(), box);
    settings.AddShape(Vec3(3, 0, 0), Quat::sIdentity(), scaled);
    const Shape::ShapeResult compound = settings.Create();
    ASSERT_TRUE(compound.IsValid());

    EXPECT_EQ(box->GetNestingDepth(), 0u);
    EXPECT_EQ(placed->GetNestingDepth(), 1u);
    EXPECT_EQ(scaled->GetNestingDepth(), 2u);
    // The deepest child counts, not the first: the box alone would give 1, the scaled shape of
    // depth 2 gives 3.
    EXPECT_EQ(compound.Get()->GetNestingDepth(), 3u);
}

TEST(shapes_Nesting, OneChildCompoundsNestUpToTheLimitAndNoFurther)
{
    // A one-child compound takes no sub-shape id bits, so only the depth limit stops a chain.
    Ref<Shape> shape = new BoxShape(Vec3(0.5f, 0.5f, 0.5f));
    for (uint level = 1; level <= CompoundShape::cMaxNestingDepth; ++level)
    {
        MutableCompoundShapeSettings settings;
        settings.AddShape(Vec3::sZero(), Quat::sIdentity(), shape);
        const Shape::ShapeResult next = settings.Create();
        // The streamed text is evaluated only when the assertion fails, so GetError is not asked
        // of a valid result.
        ASSERT_TRUE(next.IsValid()) << "level " << level << ": " << next.GetError();
        shape = next.Get();
    }
    EXPECT_EQ(shape->GetNestingDepth(), CompoundShape::cMaxNestingDepth);
    EXPECT_NE(ShapeAccess::BodyShapeOf(*shape), nullptr);

    MutableCompoundShapeSettings settings;
    settings.AddShape(Vec3::sZero(), Quat::sIdentity(), shape);
    const Shape::ShapeResult refused = settings.Create();
    ASSERT_TRUE(refused.HasError());
    // The limit is spelled out as a number here while the loop uses the constant, so the two must
    // be kept in step.
    EXPECT_EQ(refused.GetError(), "Compound hierarchy is nested deeper than 256 levels");
}
