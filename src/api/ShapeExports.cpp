// Shape exports: primitive shapes, hulls, compounds and the two microbe shapes, and the
// release of a shape handle. A refused creation returns a handle that holds no shape; only
// an exception, when not even that handle could be made, returns null.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "shapes/ShapeCreator.h"
#include "shapes/ShapeWrapper.h"
#include "shapes/SimpleShapes.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::HandShapeToHost;
using Quilex::Physics::ShapeCreator;
using Quilex::Physics::SimpleShapes;

namespace {
// An array that the count says holds elements; null is refused unless the count is 0.
bool ListPresent(const ExportGuard& guard, const void* list, uint32_t count, const char* name)
{
    // With count 0 a null list passes without a message and the creator receives the empty list.
    // With count 4 and a null list the refusal is logged and the creator is not called.
    return count == 0 || guard.Present(list, name);
}
} // namespace

// The size and density are not checked here but go straight to the creator. Whatever it returns is
// wrapped by HandShapeToHost, and the host gives the handle back through ReleaseShape.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateBoxShape(float halfExtent, float density)
{
    const ExportGuard guard("CreateBoxShape");
    return guard.Run([&] { return HandShapeToHost(SimpleShapes::CreateBox(halfExtent, density, nullptr)); });
}

// Takes half extents, so (1, 2, 3) describes a box measuring 2 by 4 by 6.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateBoxShapeWithDimensions(JVecF3 halfExtents, float density)
{
    const ExportGuard guard("CreateBoxShapeWithDimensions");
    return guard.Run([&] {
        return HandShapeToHost(SimpleShapes::CreateBox(Quilex::Physics::ToJolt(halfExtents), density, nullptr));
    });
}

extern "C" QUILEX_EXPORT ShapeWrapper* CreateSphereShape(float radius, float density)
{
    const ExportGuard guard("CreateSphereShape");
    return guard.Run([&] { return HandShapeToHost(SimpleShapes::CreateSphere(radius, density, nullptr)); });
}

// Takes half the height, then the radius; both are floats, so swapping them compiles without
// complaint.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateCylinderShape(float halfHeight, float radius, float density)
{
    const ExportGuard guard("CreateCylinderShape");
    return guard.Run(
        [&] { return HandShapeToHost(SimpleShapes::CreateCylinder(halfHeight, radius, density, nullptr)); });
}

extern "C" QUILEX_EXPORT ShapeWrapper* CreateConvexShape(
    const JVecF3* points, uint32_t count, float density, float scale, float convexRadius)
{
    const ExportGuard guard("CreateConvexShape");
    return guard.Run([&] {
        // A missing array still yields a handle, one without a shape, so the host cannot rely on a
        // null test to detect failure. Exports that call HoldsShape refuse such a handle later.
        if (!ListPresent(guard, points, count, "point array"))
            return HandShapeToHost(nullptr);
        return HandShapeToHost(ShapeCreator::CreateConvex(points, count, density, scale, convexRadius, nullptr));
    });
}

// Follows the same path as CreateConvexShape, but its last number is a thickness, not a convex
// radius.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeConvex(
    JVecF3* points, uint32_t count, float density, float scale, float thickness)
{
    const ExportGuard guard("CreateMicrobeShapeConvex");
    return guard.Run([&] {
        if (!ListPresent(guard, points, count, "point array"))
            return HandShapeToHost(nullptr);
        return HandShapeToHost(
            ShapeCreator::CreateMicrobeShapeConvex(points, count, density, scale, thickness, nullptr));
    });
}

// Has no thickness or convex radius argument, unlike the two hull exports. A null array with a
// count above 0 gives an empty handle here as well.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeSpheres(
    JVecF3* points, uint32_t count, float density, float scale)
{
    const ExportGuard guard("CreateMicrobeShapeSpheres");
    return guard.Run([&] {
        if (!ListPresent(guard, points, count, "point array"))
            return HandShapeToHost(nullptr);
        return HandShapeToHost(ShapeCreator::CreateMicrobeShapeSpheres(points, count, density, scale, nullptr));
    });
}

// Only the array pointer is checked here; the shape handles inside the definitions are left to the
// creator.
extern "C" QUILEX_EXPORT ShapeWrapper* CreateStaticCompoundShape(SubShapeDefinition* subShapes, uint32_t count)
{
    const ExportGuard guard("CreateStaticCompoundShape");
    return guard.Run([&] {
        if (!ListPresent(guard, subShapes, count, "sub-shape array"))
            return HandShapeToHost(nullptr);
        return HandShapeToHost(ShapeCreator::CreateStaticCompound(subShapes, count));
    });
}

// Gives up one reference instead of deleting the wrapper, because other holders may still count on
// it. The host must not use the handle through this reference again.
extern "C" QUILEX_EXPORT void ReleaseShape(ShapeWrapper* shape)
{
    const ExportGuard guard("ReleaseShape");
    guard.Run([shape] {
        // Releasing null does nothing and logs nothing, so the host may release a handle it never
        // received.
        if (shape != nullptr)
            intrusive_ptr_release(shape);
    });
}
