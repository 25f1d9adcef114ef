#include "ShapeApiTestSupport.h"

namespace {

// Static compounds of n spheres built through the export; the spheres' handles are
// released at once, the compound keeps them.
class shapes_ApiSubShape : public ShapeApiTest
{
protected:
    ShapeWrapper* CreateCompound(uint32_t count)
    {
        std::vector<SubShapeDefinition> records;
        for (uint32_t i = 0; i < count; ++i)
        {
            ShapeWrapper* sphere = CreateSphereShape(0.5f, 1.0f);
            records.push_back(Record(sphere, JVecF3{float(i) * 2.0f, 1.0f, 0.0f}, JQuat{0, 0, 0, 1}, i));
        }
        ShapeWrapper* compound = CreateStaticCompoundShape(records.data(), count);
        for (const SubShapeDefinition& record : records)
            ReleaseShape(record.shape);
        return compound;
    }
};

struct IdCase
{
    uint32_t subShapes;
    uint32_t id;
    uint32_t index;
    uint32_t remainder;
};

TEST_F(shapes_ApiSubShape, IndexAndRemainderFollowTheConvention)
{
    const IdCase cases[] = {
        // Two sub-shapes take one bit.
        {2, 0xFFFFFFFEu, 0, 0xFFFFFFFFu},
        {2, 0xFFFFFFFFu, 1, 0xFFFFFFFFu},
        {2, 0x00000000u, 0, 0x80000000u},
        // Three take two bits; the index is not compared with the count.
        {3, 0xFFFFFFFFu, 3, 0xFFFFFFFFu},
        {3, 0xFFFFFFFEu, 2, 0xFFFFFFFFu},
        // Five take three bits: low bits 0011 give index 3 and a remainder with bit 0 clear.
        {5, 0xFFFFFFF3u, 3, 0xFFFFFFFEu},
        {5, 0xFFFFFFFCu, 4, 0xFFFFFFFFu},
        // Nine take four bits.
        {9, 0x12345678u, 8, 0xF1234567u},
        {9, 0xFFFFFFF0u, 0, 0xFFFFFFFFu},
    };
    for (const IdCase& c : cases)
    {
        ShapeWrapper* compound = CreateCompound(c.subShapes);
        uint32_t remainder = 0x5A5A5A5Au;
        EXPECT_EQ(ShapeGetSubShapeIndexWithRemainder(compound, c.id, &remainder), c.index)
            << c.subShapes << " sub-shapes, id " << std::hex << c.id;
        EXPECT_EQ(remainder, c.remainder) << c.subShapes << " sub-shapes, id " << std::hex << c.id;
        EXPECT_EQ(ShapeGetSubShapeIndex(compound, c.id), c.index);
        ReleaseShape(compound);
    }
    EXPECT_EQ(CountAtLevel(cWarning) + CountAtLevel(cError), 0);
}

TEST_F(shapes_ApiSubShape, IdsOfEverySubShapeLeadBackToIt)
{
    for (uint32_t count : {2u, 3u, 5u, 9u})
    {
        ShapeWrapper* compound = CreateCompound(count);
        const uint32_t bits = count <= 2 ? 1 : count <= 4 ? 2 : count <= 8 ? 3 : 4;
        for (uint32_t k = 0; k < count; ++k)
        {
            const uint32_t id = (0xFFFFFFFFu << bits) | k;
            uint32_t remainder = 0;
            EXPECT_EQ(ShapeGetSubShapeIndexWithRemainder(compound, id, &remainder), k);
            EXPECT_EQ(remainder, 0xFFFFFFFFu);
        }
        ReleaseShape(compound);
    }
}

TEST_F(shapes_ApiSubShape, SingleRecordIsACompoundOfOne)
{
    // At the origin and placed alike, one record builds a compound of one sub-shape, whose
    // level takes no bits: every id gives index 0 and is itself the remainder.
    ShapeWrapper* sphere = CreateSphereShape(1.0f, 2.0f);
    for (const JVecF3 position : {JVecF3{0, 0, 0}, JVecF3{1, 2, 3}})
    {
        SubShapeDefinition record = Record(sphere, position, JQuat{0, 0.6f, 0, 0.8f}, 5);
        ShapeWrapper* single = CreateStaticCompoundShape(&record, 1);
        EXPECT_FLOAT_EQ(ShapeGetMass(single), ShapeGetMass(sphere));
        for (uint32_t id : {0u, 1u, 0xFFFFFFFFu, 0x12345678u})
        {
            uint32_t remainder = 77;
            EXPECT_EQ(ShapeGetSubShapeIndexWithRemainder(single, id, &remainder), 0u);
            EXPECT_EQ(remainder, id);
        }
        ReleaseShape(single);
    }
    ReleaseShape(sphere);
    EXPECT_EQ(CountAtLevel(cWarning) + CountAtLevel(cError), 0);
}

TEST_F(shapes_ApiSubShape, BoxGivesZeroAndLeavesTheRemainder)
{
    ShapeWrapper* box = CreateBoxShape(1.0f, 1.0f);
    uint32_t remainder = 1234;
    EXPECT_EQ(ShapeGetSubShapeIndex(box, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(ShapeGetSubShapeIndexWithRemainder(box, 0x3u, &remainder), 0u);
    EXPECT_EQ(remainder, 1234u);
    EXPECT_EQ(CountAtLevel(cWarning) + CountAtLevel(cError), 0);
    ReleaseShape(box);
}

TEST_F(shapes_ApiSubShape, HandleWithoutShapeComplainsOnEveryCall)
{
    ShapeWrapper* empty = CreateStaticCompoundShape(nullptr, 0);
    Messages().clear();
    uint32_t remainder = 99;
    EXPECT_EQ(ShapeGetSubShapeIndex(empty, 5), 0u);
    EXPECT_EQ(ShapeGetSubShapeIndexWithRemainder(empty, 5, &remainder), 0u);
    EXPECT_EQ(ShapeGetSubShapeIndex(empty, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(remainder, 99u);
    EXPECT_EQ(Count(cNoShapeMessage, cError), 3);
    EXPECT_EQ(CountAtLevel(cError) + CountAtLevel(cWarning), 3);
    ReleaseShape(empty);
}

} // namespace
