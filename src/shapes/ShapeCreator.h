#pragma once

#include "engine/Core/STLAllocator.h"
#include "engine/Shapes/IndexedTriangle.h"
#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/Shape.h"
#include "quilex_native.h"

#include <tuple>
#include <vector>

namespace Quilex::Physics {

/// Builds the shapes made from lists through the engine's shape settings: convex hulls,
/// compounds, meshes and the two microbe shapes. Each operation gives the built shape, or
/// an empty reference when the engine refused to build it (logged at Warning with the
/// engine's reason). Lengths in metres, densities in kg/m^3.
class ShapeCreator
{
public:
    /// Shape, position, rotation and user data of one sub-shape.
    using SubShape = std::tuple<JPH::RefConst<JPH::Shape>, JPH::Vec3, JPH::Quat, unsigned int>;
    /// Hull points in the engine's allocator, used as they are.
    using PointVector = std::vector<JPH::Vec3, JPH::STLAllocator<JPH::Vec3>>;

    /// Static factories only.
    ShapeCreator() = delete;

    /// The outline's hull swept along y over thickness (not scaled); the scale acts on the
    /// outline only. No points is refused with an Error message.
    static JPH::RefConst<JPH::Shape> CreateMicrobeShapeConvex(JVecF3* points, uint32_t count, float density,
        float scale, float thickness, const JPH::PhysicsMaterial* material);
    /// A static compound of one shared sphere of radius scale at each outline point times
    /// scale. No points is refused with an Error message.
    static JPH::RefConst<JPH::Shape> CreateMicrobeShapeSpheres(
        JVecF3* points, uint32_t count, float density, float scale, const JPH::PhysicsMaterial* material);

    /// Convex hull of the points times scale; convexRadius rounds its edges.
    static JPH::RefConst<JPH::Shape> CreateConvex(const JVecF3* points, size_t count, float density, float scale,
        float convexRadius, const JPH::PhysicsMaterial* material);
    /// Convex hull of the points as they are.
    static JPH::RefConst<JPH::Shape> CreateConvex(
        const PointVector& points, float density, float convexRadius, const JPH::PhysicsMaterial* material);

    /// Static compound whose sub-shape k is the host's record k; a record without a shape
    /// handle makes the build fail.
    static JPH::RefConst<JPH::Shape> CreateStaticCompound(SubShapeDefinition* subShapes, size_t count);
    /// Static compound whose sub-shape k is tuple k.
    static JPH::RefConst<JPH::Shape> CreateStaticCompound(const std::vector<SubShape>& subShapes);
    /// Compound whose sub-shapes may change after creation; sub-shape k is the host's record k
    /// (a record without a shape handle makes the build fail).
    static JPH::RefConst<JPH::Shape> CreateMutableCompound(SubShapeDefinition* subShapes, size_t count);
    /// Compound whose sub-shapes may change after creation; sub-shape k is tuple k.
    static JPH::RefConst<JPH::Shape> CreateMutableCompound(const std::vector<SubShape>& subShapes);

    /// Triangle mesh; both lists are moved from and empty on return.
    static JPH::RefConst<JPH::Shape> CreateMesh(JPH::VertexList&& vertices, JPH::IndexedTriangleList&& triangles);
};

} // namespace Quilex::Physics
