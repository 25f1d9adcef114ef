#pragma once

#include "engine/Shapes/ShapeSettings.h"

#include <utility>
#include <vector>

namespace JPH {

/// A shape made of sub-shapes, each at a position and rotation in the compound's space.
/// A compound of n sub-shapes takes the lowest bits needed to hold n - 1 of a sub-shape id
/// for the index of the sub-shape; the levels below take the bits above.
class CompoundShape : public Shape
{
public:
    /// One sub-shape of the compound; the compound holds a reference to its shape.
    struct SubShape
    {
        /// The sub-shape's shape, shared with whoever else references it.
        RefConst<Shape> mShape;
        /// Where the sub-shape's origin sits in the compound's space (m).
        Vec3 mPosition;
        /// The sub-shape's rotation in the compound's space, kept as given and used normalised.
        Quat mRotation;
        /// Application value of this sub-shape; the compound does not read it.
        uint32 mUserData = 0;

        /// Shape space of the compound from the sub-shape's space.
        Mat44 GetLocalTransform() const;
    };
    /// The sub-shapes, in index order.
    using SubShapes = std::vector<SubShape>;

    /// Deepest nesting (GetNestingDepth) that a compound may have, counting the compound's
    /// own level. Building, collision and release walk a hierarchy recursively; this keeps
    /// their stack use small, and is far above the 32 levels of compounds of two or more
    /// sub-shapes that the sub-shape id bits allow.
    static constexpr uint cMaxNestingDepth = 256;

    /// Takes checked sub-shapes (see CompoundShapeSettings) and sums their bounds and mass.
    CompoundShape(EShapeSubType inSubType, SubShapes inSubShapes);

    /// Number of sub-shapes at this level (nested compounds count as one).
    uint GetNumSubShapes() const { return uint(mSubShapes.size()); }
    /// The sub-shape at inIndex, which must be below GetNumSubShapes().
    const SubShape& GetSubShape(uint inIndex) const { return mSubShapes[inIndex]; }
    /// All sub-shapes at this level, in index order.
    const SubShapes& GetSubShapes() const { return mSubShapes; }

    /// Bits this level takes: 0 for one sub-shape, else the bits needed to hold n - 1.
    uint GetSubShapeIDBits() const { return sSubShapeIDBits(uint(mSubShapes.size())); }
    /// The bits a compound level of inNumSubShapes sub-shapes takes in a sub-shape id.
    static uint sSubShapeIDBits(uint inNumSubShapes);
    /// Index of the sub-shape that inID names at this level, and the rest of the path.
    uint GetSubShapeIndexFromID(SubShapeID inID, SubShapeID& outRemainder) const
    {
        return inID.PopID(GetSubShapeIDBits(), outRemainder);
    }

    /// The sum of the sub-shapes' mass properties about the compound's centre of mass.
    MassProperties GetMassProperties() const override { return mMassProperties; }
    /// Mass-weighted centre of the sub-shapes (their plain average when they have no mass).
    Vec3 GetCenterOfMass() const override { return mCenterOfMass; }
    /// The union of the sub-shapes' bounds, each placed by its position and rotation.
    AABox GetLocalBounds() const override { return mBounds; }
    /// This level's bits plus the most that any sub-shape needs below it.
    uint GetSubShapeIDBitsRecursive() const override;
    /// The material of the first sub-shape.
    const PhysicsMaterial* GetMaterial() const override;

private:
    void SumMassProperties();

    SubShapes mSubShapes;
    MassProperties mMassProperties;
    Vec3 mCenterOfMass;
    AABox mBounds;
};

/// Settings of a compound: its sub-shapes, each given as a built shape or as settings.
class CompoundShapeSettings : public ShapeSettings
{
public:
    /// One sub-shape to build: either mShape (settings, built by Create) or mShapePtr (a built shape).
    struct SubShapeSettings
    {
        /// Settings to build the sub-shape from; used when mShapePtr is null.
        RefConst<ShapeSettings> mShape;
        /// The sub-shape's built shape; takes precedence over mShape.
        RefConst<Shape> mShapePtr;
        /// Where the sub-shape's origin sits in the compound's space (m); must be finite.
        Vec3 mPosition;
        /// The sub-shape's rotation in the compound's space; must be finite and not zero.
        Quat mRotation;
        /// Becomes SubShape::mUserData of this sub-shape in the built compound.
        uint32 mUserData = 0;
    };

    /// Appends a sub-shape that Create builds from inShape; the settings keep a reference to it.
    void AddShape(Vec3 inPosition, Quat inRotation, const ShapeSettings* inShape, uint32 inUserData = 0);
    /// Appends an already built sub-shape; the settings keep a reference to it.
    void AddShape(Vec3 inPosition, Quat inRotation, const Shape* inShape, uint32 inUserData = 0);

    /// The sub-shapes in the order they were added, which is their index order when built.
    std::vector<SubShapeSettings> mSubShapes;

protected:
    /// Builds the sub-shapes; on a refusal (no sub-shapes, a sub-shape without shape, a
    /// sub-shape that fails to build, a position or rotation that is not finite or a zero
    /// rotation, a hierarchy deeper than a sub-shape id holds or nested deeper than
    /// cMaxNestingDepth) sets the error in outResult and returns false.
    bool BuildSubShapes(CompoundShape::SubShapes& outSubShapes, ShapeResult& outResult) const;

    /// The result of both compound kinds: a Compound of the built sub-shapes, also of a single
    /// one (sub-shape k stays entry k of mSubShapes, with its user data), carrying the
    /// settings' user data; or the refusal of BuildSubShapes.
    template <class Compound>
    ShapeResult CreateCompound() const
    {
        ShapeResult result;
        CompoundShape::SubShapes subShapes;
        if (!BuildSubShapes(subShapes, result))
            return result;
        Ref<Shape> shape = new Compound(std::move(subShapes));
        shape->SetUserData(mUserData);
        result.Set(std::move(shape));
        return result;
    }
};

} // namespace JPH
