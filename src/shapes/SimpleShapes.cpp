/*
 * Builds primitive shapes by calling the engine's constructors directly, without settings objects
 * or result checks. The convex primitives pass through WithDensity, which sets the density and
 * takes the first reference; scaling wraps an existing shape instead.
 */
#include "shapes/SimpleShapes.h"

#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/CapsuleShape.h"
#include "engine/Shapes/CylinderShape.h"
#include "engine/Shapes/ScaledShape.h"
#include "engine/Shapes/SphereShape.h"

namespace Quilex::Physics {

namespace {

// Takes a newly created shape that nobody owns yet; the returned reference becomes its owner. The
// density is set first because RefConst gives only const access afterwards.
JPH::RefConst<JPH::Shape> WithDensity(JPH::ConvexShape* shape, float density)
{
    shape->SetDensity(density);
    return shape;
}

} // namespace

JPH::RefConst<JPH::Shape> SimpleShapes::CreateSphere(float radius, float density, const JPH::PhysicsMaterial* material)
{
    return WithDensity(new JPH::SphereShape(radius, material), density);
}

JPH::RefConst<JPH::Shape> SimpleShapes::CreateBox(float halfExtent, float density, const JPH::PhysicsMaterial* material)
{
    // A half extent of 0.5 becomes (0.5, 0.5, 0.5), a cube with edges of 1 m.
    return CreateBox(JPH::Vec3::sReplicate(halfExtent), density, material);
}

JPH::RefConst<JPH::Shape> SimpleShapes::CreateBox(
    JPH::Vec3 halfExtents, float density, const JPH::PhysicsMaterial* material)
{
    return WithDensity(new JPH::BoxShape(halfExtents, cConvexRadius, material), density);
}

JPH::RefConst<JPH::Shape> SimpleShapes::CreateCylinder(
    float halfHeight, float radius, float density, const JPH::PhysicsMaterial* material)
{
    return WithDensity(new JPH::CylinderShape(halfHeight, radius, cConvexRadius, material), density);
}

JPH::RefConst<JPH::Shape> SimpleShapes::CreateCapsule(
    float halfHeightOfCylinder, float radius, float density, const JPH::PhysicsMaterial* material)
{
    return WithDensity(new JPH::CapsuleShape(halfHeightOfCylinder, radius, material), density);
}

JPH::RefConst<JPH::Shape> SimpleShapes::Scale(const JPH::RefConst<JPH::Shape>& shape, float scale)
{
    // The wrapper keeps a reference to the original, so the caller may drop its own. Density is
    // not set here; it stays that of the wrapped shape.
    return new JPH::ScaledShape(shape, JPH::Vec3::sReplicate(scale));
}

} // namespace Quilex::Physics
