#pragma once

#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/Shape.h"

namespace Quilex::Physics {

/// Factories of the primitive shapes, built directly with their classes: dimensions and
/// densities are stored as given and every call yields a shape. A material, when given,
/// gains a reference. Lengths in metres, densities in kg/m^3.
class SimpleShapes
{
public:
    /// Static factories only.
    SimpleShapes() = delete;

    /// A sphere around the shape's origin.
    static JPH::RefConst<JPH::Shape> CreateSphere(float radius, float density, const JPH::PhysicsMaterial* material);
    /// A cube of edge 2 * halfExtent.
    static JPH::RefConst<JPH::Shape> CreateBox(float halfExtent, float density, const JPH::PhysicsMaterial* material);
    /// A box of edge 2 * halfExtents along each axis.
    static JPH::RefConst<JPH::Shape> CreateBox(
        JPH::Vec3 halfExtents, float density, const JPH::PhysicsMaterial* material);
    /// Along y, of height 2 * halfHeight.
    static JPH::RefConst<JPH::Shape> CreateCylinder(
        float halfHeight, float radius, float density, const JPH::PhysicsMaterial* material);
    /// Along y: a cylinder of height 2 * halfHeightOfCylinder between two hemispheres of radius.
    static JPH::RefConst<JPH::Shape> CreateCapsule(
        float halfHeightOfCylinder, float radius, float density, const JPH::PhysicsMaterial* material);
    /// The shape scaled uniformly, sharing the original; any factor is accepted.
    static JPH::RefConst<JPH::Shape> Scale(const JPH::RefConst<JPH::Shape>& shape, float scale);

private:
    /// Convex radius of boxes and cylinders, whatever their dimensions.
    static constexpr float cConvexRadius = 0.05f;
};

} // namespace Quilex::Physics
