/*
 * Holds the Bullet data that a shape builds on first need and answers the engine's questions from
 * it. The principal frame and both index lookups go through GetBulletData, so whichever is called
 * first triggers the build.
 */
#include "engine/Shapes/Shape.h"

#include "engine/Shapes/BulletShapeBuilder.h"
#include "engine/Shapes/BulletShapeData.h"
#include "engine/Shapes/MeshShape.h"
#include "engine/Shapes/PhysicsMaterial.h"

namespace JPH {

Shape::Shape(EShapeType inType, EShapeSubType inSubType) : mType(inType), mSubType(inSubType) {}

// Defined here because deleting mBullet needs the complete BulletShapeData, which the header only
// declares.
Shape::~Shape() = default;

const PhysicsMaterial* Shape::GetMaterial() const { return PhysicsMaterial::sDefault(); }

const BulletShapeData& Shape::GetBulletData() const
{
    // Built once, on first use by a body: the shape is complete (density set) by then.
    std::call_once(mBulletBuilt, [this] {
        mBullet = std::make_unique<BulletShapeData>();
        BulletShapeBuilder::sBuild(*this, *mBullet);
    });
    return *mBullet;
}

Quat Shape::GetPrincipalRotation() const { return GetBulletData().mPrincipalRotation; }

Vec3 Shape::GetPrincipalMoments() const { return GetBulletData().mPrincipalMoments; }

SubShapeID Shape::GetSubShapeIDOfBulletChild(int inChildIndex) const
{
    const BulletShapeData& data = GetBulletData();
    if (inChildIndex < 0 || size_t(inChildIndex) >= data.mChildPaths.size())
        return SubShapeID();
    return data.mChildPaths[size_t(inChildIndex)].GetID();
}

SubShapeID Shape::GetSubShapeIDOfBulletTriangle(int /*inPartId*/, int inTriangleIndex) const
{
    const BulletShapeData& data = GetBulletData();
    // The null test comes first, since the size test reads the mesh.
    if (data.mRootMesh == nullptr || inTriangleIndex < 0 ||
        size_t(inTriangleIndex) >= data.mRootMesh->GetTriangles().size())
        return SubShapeID();
    return SubShapeIDCreator().PushID(uint(inTriangleIndex), data.mRootMesh->GetTriangleIDBits()).GetID();
}

} // namespace JPH
