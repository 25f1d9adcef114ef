/*
 * Assembles placed child shapes into one shape with joint bounds, mass properties and sub-shape id
 * layout. The settings collect children through AddShape, and BuildSubShapes turns them into
 * checked entries. The constructor derives bounds, nesting depth and mass from those entries
 * without checking them again, so it relies on BuildSubShapes having succeeded.
 */
#include "engine/Shapes/CompoundShape.h"

#include "engine/Shapes/PhysicsMaterial.h"

#include <algorithm>
#include <bit>
#include <string>

namespace JPH {

Mat44 CompoundShape::SubShape::GetLocalTransform() const
{
    return Mat44::sRotationTranslation(mRotation.Normalized(), mPosition);
}

CompoundShape::CompoundShape(EShapeSubType inSubType, SubShapes inSubShapes)
    : Shape(EShapeType::Compound, inSubType), mSubShapes(std::move(inSubShapes))
{
    for (const SubShape& subShape : mSubShapes)
    {
        mBounds.Encapsulate(subShape.mShape->GetLocalBounds().Transformed(subShape.GetLocalTransform()));
        mNestingDepth = std::max(mNestingDepth, subShape.mShape->GetNestingDepth() + 1);
    }
    SumMassProperties();
}

// The highest index is n - 1, so five sub-shapes give bit_width(4) = 3 bits and four give
// bit_width(3) = 2. The early case also keeps a count of zero from wrapping around in the
// subtraction.
uint CompoundShape::sSubShapeIDBits(uint inNumSubShapes)
{
    return inNumSubShapes <= 1 ? 0 : uint(std::bit_width(inNumSubShapes - 1));
}

// Adds onto members that start at zero, so it must run once per compound. The centre needs a full
// pass first, because the second pass measures offsets from it.
void CompoundShape::SumMassProperties()
{
    float totalMass = 0.0f;
    Vec3 weightedCentres = Vec3::sZero(), centres = Vec3::sZero();
    for (const SubShape& subShape : mSubShapes)
    {
        const Vec3 centre = subShape.GetLocalTransform() * subShape.mShape->GetCenterOfMass();
        const float mass = subShape.mShape->GetMassProperties().mMass;
        totalMass += mass;
        weightedCentres += mass * centre;
        centres += centre;
    }
    // Masses 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. The plain average covers a total that
    // cannot be divided by; it needs at least one sub-shape, which BuildSubShapes ensures.
    mCenterOfMass =
        totalMass > 0.0f && std::isfinite(totalMass) ? weightedCentres / totalMass : centres / float(mSubShapes.size());

    // Each sub-shape's inertia turned into the compound's axes and moved to its centre of mass.
    mMassProperties.mInertia = MassProperties::sInertiaTensor(0, 0, 0);
    for (const SubShape& subShape : mSubShapes)
    {
        const Mat44 transform = subShape.GetLocalTransform();
        MassProperties properties = subShape.mShape->GetMassProperties();
        // Turning comes before moving because the offset is already in the compound's axes. With
        // masses 1 and 3 at offsets -3 and 1 along x, moving adds 9 + 3 = 12 to yy and zz.
        properties.Rotate(transform);
        properties.Translate(transform * subShape.mShape->GetCenterOfMass() - mCenterOfMass);
        mMassProperties.mMass += properties.mMass;
        for (uint r = 0; r < 3; ++r)
            for (uint c = 0; c < 3; ++c)
                mMassProperties.mInertia(r, c) += properties.mInertia(r, c);
    }
}

uint CompoundShape::GetSubShapeIDBitsRecursive() const
{
    // An id follows one path down, so the largest need counts, not the sum: 3 bits here over
    // children needing 4 and 10 make 13.
    uint deepest = 0;
    for (const SubShape& subShape : mSubShapes)
        deepest = std::max(deepest, subShape.mShape->GetSubShapeIDBitsRecursive());
    return GetSubShapeIDBits() + deepest;
}

const PhysicsMaterial* CompoundShape::GetMaterial() const
{
    return mSubShapes.empty() ? PhysicsMaterial::sDefault() : mSubShapes.front().mShape->GetMaterial();
}

void CompoundShapeSettings::AddShape(Vec3 inPosition, Quat inRotation, const ShapeSettings* inShape, uint32 inUserData)
{
    mSubShapes.push_back(SubShapeSettings{inShape, nullptr, inPosition, inRotation, inUserData});
}

void CompoundShapeSettings::AddShape(Vec3 inPosition, Quat inRotation, const Shape* inShape, uint32 inUserData)
{
    mSubShapes.push_back(SubShapeSettings{nullptr, inShape, inPosition, inRotation, inUserData});
}

bool CompoundShapeSettings::BuildSubShapes(CompoundShape::SubShapes& outSubShapes, ShapeResult& outResult) const
{
    if (mSubShapes.empty())
    {
        outResult.SetError("Compound needs at least one sub shape");
        return false;
    }
    outSubShapes.reserve(mSubShapes.size());
    uint deepest = 0;
    uint deepestNesting = 0;
    for (const SubShapeSettings& settings : mSubShapes)
    {
        RefConst<Shape> shape = settings.mShapePtr;
        if (shape == nullptr && settings.mShape != nullptr)
        {
            const ShapeResult child = settings.mShape->Create();
            if (child.HasError())
            {
                // Entries built before the failure stay in outSubShapes; CreateCompound drops
                // them.
                outResult.SetError(child.GetError());
                return false;
            }
            shape = child.Get();
        }
        if (shape == nullptr)
        {
            outResult.SetError("Sub shape has no shape");
            return false;
        }
        // A finite rotation of any length but zero normalises; its squared length may overflow.
        if (!settings.mPosition.IsFinite() || settings.mRotation.Normalized().IsNaN())
        {
            outResult.SetError("Sub shape position or rotation is invalid");
            return false;
        }
        deepest = std::max(deepest, shape->GetSubShapeIDBitsRecursive());
        deepestNesting = std::max(deepestNesting, shape->GetNestingDepth());
        outSubShapes.push_back(
            CompoundShape::SubShape{shape, settings.mPosition, settings.mRotation, settings.mUserData});
    }
    if (CompoundShape::sSubShapeIDBits(uint(outSubShapes.size())) + deepest > SubShapeID::cMaxBits)
    {
        outResult.SetError("Compound hierarchy is too deep for the bits of a sub shape id");
        return false;
    }
    // The id bits alone do not bound the depth, since a compound of one sub-shape takes 0 bits.
    // The added 1 is this compound's own level: a child of depth 255 passes, 256 fails.
    if (deepestNesting + 1 > CompoundShape::cMaxNestingDepth)
    {
        outResult.SetError(
            "Compound hierarchy is nested deeper than " + std::to_string(CompoundShape::cMaxNestingDepth) + " levels");
        return false;
    }
    return true;
}

} // namespace JPH
