#pragma once

// The base of every collision shape and the enums that name the kinds of shape.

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

/// The family of a shape, which says how it holds its geometry.
enum class EShapeType : uint8
{
    /// A single convex solid (ConvexShape).
    Convex,
    /// Several sub-shapes, each with a level in the sub-shape id (CompoundShape).
    Compound,
    /// One inner shape, scaled (ScaledShape), with no level of its own in the sub-shape id.
    Decorated,
    /// A triangle surface (MeshShape).
    Mesh,
};

/// The concrete class of a shape; a shape can be cast to the class its sub-type names.
enum class EShapeSubType : uint8
{
    /// SphereShape.
    Sphere,
    /// BoxShape.
    Box,
    /// CapsuleShape.
    Capsule,
    /// CylinderShape.
    Cylinder,
    /// ConvexHullShape.
    ConvexHull,
    /// StaticCompoundShape.
    StaticCompound,
    /// MutableCompoundShape.
    MutableCompound,
    /// ScaledShape.
    Scaled,
    /// MeshShape.
    Mesh,
};

/// Base of every collision shape. A shape is immutable once built and shared through
/// Ref/RefConst, so any number of bodies and threads may use it at once; it owns its mass
/// properties and, built on first use by a body, one Bullet collision shape (reached by the
/// engine through engine/Shapes/ShapeAccess.h).
class Shape : public RefTarget<Shape>
{
public:
    /// Allocated through the engine's memory hooks.
    JPH_OVERRIDE_NEW_DELETE

    /// A built shape, or the reason why it could not be built.
    using ShapeResult = Result<Ref<Shape>>;

    /// Called by the concrete shapes with their family and class.
    Shape(EShapeType inType, EShapeSubType inSubType);
    /// Shapes are shared by reference, never copied.
    Shape(const Shape&) = delete;
    /// Shapes are shared by reference, never copied.
    Shape& operator=(const Shape&) = delete;
    /// Runs when the last reference is released; frees the Bullet shape with it.
    virtual ~Shape();

    /// The family of the shape, for code that walks a hierarchy.
    EShapeType GetType() const { return mType; }
    /// The concrete class of the shape, for a static_cast to it.
    EShapeSubType GetSubType() const { return mSubType; }

    /// Application value of the shape; the engine does not read it.
    uint64 GetUserData() const { return mUserData; }
    /// Sets the application value; not synchronised, so set it before sharing the shape.
    void SetUserData(uint64 inUserData) { mUserData = inUserData; }

    /// Mass and inertia about the centre of mass, in shape space.
    virtual MassProperties GetMassProperties() const = 0;
    /// Centre of mass in shape space.
    virtual Vec3 GetCenterOfMass() const { return Vec3::sZero(); }
    /// Bounds of the shape in shape space.
    virtual AABox GetLocalBounds() const = 0;
    /// Bits of a SubShapeID that this shape and its children use.
    virtual uint GetSubShapeIDBitsRecursive() const { return 0; }
    /// Material of the shape (of its first leaf for a shape made of several).
    virtual const PhysicsMaterial* GetMaterial() const;
    /// Levels of compounds and decorations above the deepest leaf; 0 for a leaf shape.
    uint GetNestingDepth() const { return mNestingDepth; }

    /// For the engine's bodies (the module never calls these four). Rotation of the principal
    /// axes in shape space; the principal frame is
    /// Mat44::sRotationTranslation(GetPrincipalRotation(), GetCenterOfMass()).
    Quat GetPrincipalRotation() const;
    /// The diagonal inertia (kg m^2) in the principal frame, for the shape's own mass
    /// (GetMassProperties().mMass); scale it for another mass.
    Vec3 GetPrincipalMoments() const;
    /// The full SubShapeID of the Bullet child index that Bullet reports for a contact
    /// (btManifoldPoint::m_index0/1) or a ray hit (LocalShapeInfo::m_triangleIndex with
    /// m_shapePart -1). Nested compounds are flattened into one btCompoundShape, so the
    /// index is flat; an index that names no child (-1, out of range, a shape that is no
    /// compound) gives the empty id.
    SubShapeID GetSubShapeIDOfBulletChild(int inChildIndex) const;
    /// The same for a hit that Bullet reports on a triangle of a mesh shape (m_partId/m_index,
    /// or m_shapePart/m_triangleIndex); non-mesh shapes and out-of-range triangles give the
    /// empty id.
    SubShapeID GetSubShapeIDOfBulletTriangle(int inPartId, int inTriangleIndex) const;

protected:
    /// Set by the shapes that hold other shapes.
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
