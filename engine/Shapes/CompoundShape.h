#pragma once

#include "engine/Shapes/ShapeSettings.h"

#include <vector>

namespace JPH {

// A shape made of sub-shapes, each at a position and rotation in the compound's space.
// A compound of n sub-shapes takes the lowest bits needed to hold n - 1 of a sub-shape id
// for the index of the sub-shape; the levels below take the bits above.
class CompoundShape : public Shape
{
public:
    struct SubShape
    {
        RefConst<Shape> mShape;
        Vec3 mPosition;
        Quat mRotation;
        uint32 mUserData = 0;

        // Shape space of the compound from the sub-shape's space.
        Mat44 GetLocalTransform() const;
    };
    using SubShapes = std::vector<SubShape>;

    // Deepest nesting (GetNestingDepth) that a compound may have, counting the compound's
    // own level. Building, collision and release walk a hierarchy recursively; this keeps
    // their stack use small, and is far above the 32 levels of compounds of two or more
    // sub-shapes that the sub-shape id bits allow.
    static constexpr uint cMaxNestingDepth = 256;

    CompoundShape(EShapeSubType inSubType, SubShapes inSubShapes);

    uint GetNumSubShapes() const { return uint(mSubShapes.size()); }
    const SubShape& GetSubShape(uint inIndex) const { return mSubShapes[inIndex]; }
    const SubShapes& GetSubShapes() const { return mSubShapes; }

    // Bits this level takes: 0 for one sub-shape, else the bits needed to hold n - 1.
    uint GetSubShapeIDBits() const { return sSubShapeIDBits(uint(mSubShapes.size())); }
    static uint sSubShapeIDBits(uint inNumSubShapes);
    // Index of the sub-shape that inID names at this level, and the rest of the path.
    uint GetSubShapeIndexFromID(SubShapeID inID, SubShapeID& outRemainder) const
    {
        return inID.PopID(GetSubShapeIDBits(), outRemainder);
    }

    // The sum of the sub-shapes' mass properties about the compound's centre of mass.
    MassProperties GetMassProperties() const override { return mMassProperties; }
    // Mass-weighted centre of the sub-shapes (their plain average when they have no mass).
    Vec3 GetCenterOfMass() const override { return mCenterOfMass; }
    AABox GetLocalBounds() const override { return mBounds; }
    uint GetSubShapeIDBitsRecursive() const override;
    const PhysicsMaterial* GetMaterial() const override;

private:
    void SumMassProperties();

    SubShapes mSubShapes;
    MassProperties mMassProperties;
    Vec3 mCenterOfMass;
    AABox mBounds;
};

// Settings of a compound: its sub-shapes, each given as a built shape or as settings.
class CompoundShapeSettings : public ShapeSettings
{
public:
    struct SubShapeSettings
    {
        RefConst<ShapeSettings> mShape;
        RefConst<Shape> mShapePtr;
        Vec3 mPosition;
        Quat mRotation;
        uint32 mUserData = 0;
    };

    void AddShape(Vec3 inPosition, Quat inRotation, const ShapeSettings* inShape, uint32 inUserData = 0);
    void AddShape(Vec3 inPosition, Quat inRotation, const Shape* inShape, uint32 inUserData = 0);

    std::vector<SubShapeSettings> mSubShapes;

protected:
    // Builds the sub-shapes; on a refusal (no sub-shapes, a sub-shape without shape, a
    // sub-shape that fails to build, a position or rotation that is not finite or a zero
    // rotation, a hierarchy deeper than a sub-shape id holds or nested deeper than
    // cMaxNestingDepth) sets the error in outResult and returns false.
    bool BuildSubShapes(CompoundShape::SubShapes& outSubShapes, ShapeResult& outResult) const;
};

} // namespace JPH
