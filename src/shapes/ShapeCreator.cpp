/*
 * Turns point lists, sub-shape lists and triangle lists into engine shapes by filling a settings
 * object and calling its Create. Each operation copies or moves its input into the settings, and
 * TakeResult then turns the engine's result into a shape reference or a logged refusal. Operations
 * that read the host's raw arrays do this inside GuardMemory, while those taking C++ containers
 * let exceptions pass to their caller. Nothing is kept between calls.
 */
#include "shapes/ShapeCreator.h"

#include "core/Conversions.h"
#include "core/Logger.h"
#include "engine/Core/TempAllocatorMalloc.h"
#include "engine/Shapes/ConvexHullShape.h"
#include "engine/Shapes/MeshShape.h"
#include "engine/Shapes/MutableCompoundShape.h"
#include "engine/Shapes/SphereShape.h"
#include "engine/Shapes/StaticCompoundShape.h"
#include "shapes/ShapeWrapper.h"
#include "shapes/SimpleShapes.h"

#include <new>
#include <string>

namespace Quilex::Physics {

namespace {

constexpr float cMaxErrorConvexRadius = 0.05f;
constexpr float cHullTolerance = 0.001f;
constexpr float cMicrobeConvexRadius = 0.05f;

// The built shape, or an empty reference with the engine's reason logged.
JPH::RefConst<JPH::Shape> TakeResult(const JPH::Shape::ShapeResult& result)
{
    if (result.IsValid())
        return result.Get();
    // A result that is neither valid nor an error falls through to the empty reference without a
    // message.
    if (result.HasError())
        Logger::Get().Log("Shape creation failed: " + result.GetError(), LogLevel::Warning);
    return nullptr;
}

// Fills in everything a hull needs except its points, which each caller adds before Create. The
// error radius and the hull tolerance are the same for all hulls; the convex radius varies by
// caller.
JPH::ConvexHullShapeSettings MakeHullSettings(float convexRadius, float density, const JPH::PhysicsMaterial* material)
{
    JPH::ConvexHullShapeSettings settings;
    settings.mMaxConvexRadius = convexRadius;
    settings.mMaxErrorConvexRadius = cMaxErrorConvexRadius;
    settings.mHullTolerance = cHullTolerance;
    settings.mDensity = density;
    // With a null material the settings keep the default they were constructed with.
    if (material != nullptr)
        settings.mMaterial = material;
    return settings;
}

JPH::Vec3 Scaled(const JVecF3& point, float scale) { return ToJolt(point) * scale; }

// Hull input beyond the engine's limit is refused before the points are read.
bool IsTooManyHullPoints(size_t count)
{
    // A count equal to the limit still passes.
    if (count <= JPH::ConvexHullShapeSettings::cMaxPoints)
        return false;
    Logger::Get().Log("Shape creation failed: Too many points to make a convex hull", LogLevel::Warning);
    return true;
}

// Runs a build; memory running out for the host's lists gives no shape instead of an
// exception through the C interface.
template <class Build>
JPH::RefConst<JPH::Shape> GuardMemory(Build&& build)
{
    // Unwinding destroys the half-filled settings before the handler runs, so a failed build
    // leaves nothing behind.
    try
    {
        return build();
    }
    catch (const std::bad_alloc&)
    {
        Logger::Get().Log("Shape creation failed: out of memory", LogLevel::Error);
        return nullptr;
    }
}

// Works for static and mutable compounds alike, since both settings types offer mSubShapes and
// AddShape. Records are added in array order, which is what makes sub-shape k the host's record k.
template <class Settings>
void AddRecords(Settings& settings, const SubShapeDefinition* subShapes, size_t count)
{
    settings.mSubShapes.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const SubShapeDefinition& record = subShapes[i];
        // A record without handle adds a sub-shape without shape, which the build refuses.
        const JPH::Shape* shape = record.shape != nullptr ? record.shape->GetShape().GetPtr() : nullptr;
        settings.AddShape(ToJolt(record.position), ToJolt(record.rotation), shape, record.userData);
    }
}

// The counterpart of AddRecords for shapes that are already engine references; list order again
// becomes sub-shape order.
template <class Settings>
void AddTuples(Settings& settings, const std::vector<ShapeCreator::SubShape>& subShapes)
{
    settings.mSubShapes.reserve(subShapes.size());
    for (const auto& [shape, position, rotation, userData] : subShapes)
        settings.AddShape(position, rotation, shape.GetPtr(), userData);
}

// Static compounds need scratch memory while they are built. The allocator lives only for this
// call, so the finished shape must not depend on it; mutable compounds are created without one.
JPH::RefConst<JPH::Shape> BuildStatic(const JPH::StaticCompoundShapeSettings& settings)
{
    JPH::TempAllocatorMalloc allocator;
    return TakeResult(settings.Create(allocator));
}

} // namespace

JPH::RefConst<JPH::Shape> ShapeCreator::CreateMicrobeShapeConvex(
    JVecF3* points, uint32_t count, float density, float scale, float thickness, const JPH::PhysicsMaterial* material)
{
    if (count == 0)
    {
        Logger::Get().Log("Microbe shape point count is 0", LogLevel::Error);
        return nullptr;
    }

    // Each outline point becomes two hull points, so the doubled count is what the limit applies
    // to. The widening comes before the multiplication: in 32 bits a count of 2147483649 would
    // double to 2 and slip past the check.
    if (IsTooManyHullPoints(2 * size_t(count)))
        return nullptr;

    return GuardMemory([&] {
        JPH::ConvexHullShapeSettings settings = MakeHullSettings(cMicrobeConvexRadius, density, material);
        settings.mPoints.reserve(2 * size_t(count));
        // Half the thickness goes to each side of the outline's own y. With scale 2 and thickness
        // 0.5, the point (1, 0, 3) gives (2, -0.25, 6) and (2, 0.25, 6).
        const float half = thickness * 0.5f;
        for (uint32_t i = 0; i < count; ++i)
        {
            // A scale of exactly 1 skips the multiplication, which would not change the point.
            const JPH::Vec3 point = scale == 1.0f ? ToJolt(points[i]) : Scaled(points[i], scale);
            settings.mPoints.emplace_back(point.GetX(), point.GetY() - half, point.GetZ());
            settings.mPoints.emplace_back(point.GetX(), point.GetY() + half, point.GetZ());
        }
        return TakeResult(settings.Create());
    });
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateMicrobeShapeSpheres(
    JVecF3* points, uint32_t count, float density, float scale, const JPH::PhysicsMaterial* material)
{
    if (count == 0)
    {
        Logger::Get().Log("Microbe shape point count is 0", LogLevel::Error);
        return nullptr;
    }

    return GuardMemory([&] {
        // One sphere serves all the points, so its radius, density and material are set once and
        // the compound's sub-shapes refer to the same object. With scale 2, the point (1, 0, 3)
        // places a sphere of radius 2 at (2, 0, 6).
        const JPH::RefConst<JPH::Shape> sphere = SimpleShapes::CreateSphere(scale, density, material);
        JPH::StaticCompoundShapeSettings settings;
        settings.mSubShapes.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            settings.AddShape(Scaled(points[i], scale), JPH::Quat::sIdentity(), sphere.GetPtr(), 0);
        return BuildStatic(settings);
    });
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateConvex(const JVecF3* points, size_t count, float density, float scale,
    float convexRadius, const JPH::PhysicsMaterial* material)
{
    // Only the upper limit is checked here; an empty or too small point set goes on to the engine,
    // whose refusal TakeResult reports.
    if (IsTooManyHullPoints(count))
        return nullptr;

    return GuardMemory([&] {
        JPH::ConvexHullShapeSettings settings = MakeHullSettings(convexRadius, density, material);
        settings.mPoints.reserve(count);
        for (size_t i = 0; i < count; ++i)
            settings.mPoints.push_back(scale == 1.0f ? ToJolt(points[i]) : Scaled(points[i], scale));
        return TakeResult(settings.Create());
    });
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateConvex(
    const PointVector& points, float density, float convexRadius, const JPH::PhysicsMaterial* material)
{
    JPH::ConvexHullShapeSettings settings = MakeHullSettings(convexRadius, density, material);
    // Copies the caller's list, which stays unchanged. There is no count check before the copy, so
    // judging the number of points is left to Create.
    settings.mPoints = points;
    return TakeResult(settings.Create());
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateStaticCompound(SubShapeDefinition* subShapes, size_t count)
{
    return GuardMemory([&] {
        JPH::StaticCompoundShapeSettings settings;
        AddRecords(settings, subShapes, count);
        return BuildStatic(settings);
    });
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateStaticCompound(const std::vector<SubShape>& subShapes)
{
    JPH::StaticCompoundShapeSettings settings;
    AddTuples(settings, subShapes);
    return BuildStatic(settings);
}

// Differs from the static version in the settings type and in calling Create without a temporary
// allocator; the records are read the same way.
JPH::RefConst<JPH::Shape> ShapeCreator::CreateMutableCompound(SubShapeDefinition* subShapes, size_t count)
{
    return GuardMemory([&] {
        JPH::MutableCompoundShapeSettings settings;
        AddRecords(settings, subShapes, count);
        return TakeResult(settings.Create());
    });
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateMutableCompound(const std::vector<SubShape>& subShapes)
{
    JPH::MutableCompoundShapeSettings settings;
    AddTuples(settings, subShapes);
    return TakeResult(settings.Create());
}

JPH::RefConst<JPH::Shape> ShapeCreator::CreateMesh(JPH::VertexList&& vertices, JPH::IndexedTriangleList&& triangles)
{
    JPH::MeshShapeSettings settings;
    // Moving hands over the buffers instead of copying what may be large lists. The caller loses
    // its data even when the build is then refused.
    settings.mTriangleVertices = std::move(vertices);
    settings.mIndexedTriangles = std::move(triangles);
    // Moved-from vectors are valid but unspecified: make them empty as promised.
    vertices.clear();
    // Done before Create, so both lists are empty on the failure path as well.
    triangles.clear();
    return TakeResult(settings.Create());
}

} // namespace Quilex::Physics
