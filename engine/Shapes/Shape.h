#pragma once

// Base of every collision shape. A shape is immutable once built and shared through
// Ref/RefConst; it owns its mass properties and, built on first use, one Bullet
// collision shape.
//
// Face for the physics layer (the engine's own bodies; the module never calls it; the
// Bullet shape itself is reached through engine/Bullet/ShapeAccess.h):
//   GetPrincipalRotation() rotation of the principal axes in shape space; the principal
//                         frame in shape space is
//                         Mat44::sRotationTranslation(GetPrincipalRotation(), GetCenterOfMass()).
//   GetPrincipalMoments() the diagonal inertia in that frame, for the shape's own mass
//                         (GetMassProperties().mMass); scale it for another mass.
//   GetSubShapeIDOfBulletChild(index)  the full SubShapeID of the Bullet child index that
//                         Bullet reports for a contact (btManifoldPoint::m_index0/1) or a
//                         ray hit (LocalShapeInfo::m_triangleIndex with m_shapePart -1).
//                         Nested compounds are flattened into one btCompoundShape, so the
//                         index is flat; an index that names no child (-1, out of range,
//                         a shape that is no compound) gives the empty id.
//   GetSubShapeIDOfBulletTriangle(part, triangle)  the same for a hit that Bullet reports
//                         on a triangle of a mesh shape (m_partId/m_index, or
//                         m_shapePart/m_triangleIndex); non-mesh shapes give the empty id.

#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"
#include "engine/Core/Result.h"
#include "engine/Math/AABox.h"
#include "engine/Math/Quat.h"
#include "engine/Shapes/MassProperties.h"
#include "engine/Shapes/SubShapeID.h"

#include <memory>
#include <mutex>

namespace JPH {

class PhysicsMaterial;
struct BulletShapeData;

enum class EShapeType : uint8
{
    Convex,
    Compound,
    Decorated,
    Mesh,
};

enum class EShapeSubType : uint8
{
    Sphere,
    Box,
    Capsule,
    Cylinder,
    ConvexHull,
    StaticCompound,
    MutableCompound,
    RotatedTranslated,
    Scaled,
    Mesh,
};

class Shape : public RefTarget<Shape>
{
public:
    JPH_OVERRIDE_NEW_DELETE

    using ShapeResult = Result<Ref<Shape>>;

    Shape(EShapeType inType, EShapeSubType inSubType);
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    virtual ~Shape();

    EShapeType GetType() const { return mType; }
    EShapeSubType GetSubType() const { return mSubType; }

    uint64 GetUserData() const { return mUserData; }
    void SetUserData(uint64 inUserData) { mUserData = inUserData; }

    // Mass and inertia about the centre of mass, in shape space.
    virtual MassProperties GetMassProperties() const = 0;
    // Centre of mass in shape space.
    virtual Vec3 GetCenterOfMass() const { return Vec3::sZero(); }
    // Bounds of the shape in shape space.
    virtual AABox GetLocalBounds() const = 0;
    // Bits of a SubShapeID that this shape and its children use.
    virtual uint GetSubShapeIDBitsRecursive() const { return 0; }
    // Material of the shape (of its first leaf for a shape made of several).
    virtual const PhysicsMaterial* GetMaterial() const;
    // Levels of compounds and decorations above the deepest leaf; 0 for a leaf shape.
    uint GetNestingDepth() const { return mNestingDepth; }

    // Face for the physics layer, see the top of this header.
    Quat GetPrincipalRotation() const;
    Vec3 GetPrincipalMoments() const;
    SubShapeID GetSubShapeIDOfBulletChild(int inChildIndex) const;
    SubShapeID GetSubShapeIDOfBulletTriangle(int inPartId, int inTriangleIndex) const;

protected:
    // Set by the shapes that hold other shapes.
    uint mNestingDepth = 0;

private:
    friend struct ShapeAccess;

    const BulletShapeData& GetBulletData() const;

    EShapeType mType;
    EShapeSubType mSubType;
    uint64 mUserData = 0;

    mutable std::once_flag mBulletBuilt;
    mutable std::unique_ptr<BulletShapeData> mBullet;
};

} // namespace JPH
