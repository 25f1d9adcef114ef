/*
 * Checks a triangle list and turns it into an immutable mesh shape with precomputed bounds. Create
 * tests what the constructor takes for granted, because the constructor indexes the vertex list
 * unchecked. Code that constructs a MeshShape directly must pass valid indices itself.
 */
#include "engine/Shapes/MeshShape.h"

#include <bit>

namespace JPH {

MeshShapeSettings::MeshShapeSettings(
    VertexList inTriangleVertices, IndexedTriangleList inTriangles, PhysicsMaterialList inMaterials)
    : mTriangleVertices(std::move(inTriangleVertices)), mIndexedTriangles(std::move(inTriangles)),
      mMaterials(std::move(inMaterials))
{
}

MeshShapeSettings::ShapeResult MeshShapeSettings::Create() const
{
    ShapeResult result;
    if (mIndexedTriangles.empty())
    {
        result.SetError("Need triangles to create a mesh shape");
        return result;
    }
    for (const IndexedTriangle& triangle : mIndexedTriangles)
        for (uint32 index : triangle.mIdx)
            if (index >= mTriangleVertices.size())
            {
                result.SetError("Mesh triangle refers to a vertex that does not exist");
                return result;
            }
    // Covers vertices that no triangle uses as well, so one stray NaN or infinity rejects the
    // whole mesh.
    for (const Float3& vertex : mTriangleVertices)
        if (!Vec3(vertex).IsFinite())
        {
            result.SetError("Mesh vertices must be finite");
            return result;
        }
    // The settings are const here, so the shape gets copies of the lists and Create can run again.
    Ref<Shape> shape = new MeshShape(mTriangleVertices, mIndexedTriangles, mMaterials);
    shape->SetUserData(mUserData);
    result.Set(std::move(shape));
    return result;
}

MeshShape::MeshShape(VertexList inVertices, IndexedTriangleList inTriangles, PhysicsMaterialList inMaterials)
    : Shape(EShapeType::Mesh, EShapeSubType::Mesh), mVertices(std::move(inVertices)),
      mTriangles(std::move(inTriangles)), mMaterials(std::move(inMaterials))
{
    // Grows the bounds from referenced vertices only; an unused vertex does not widen them.
    for (const IndexedTriangle& triangle : mTriangles)
        for (uint32 index : triangle.mIdx)
            mBounds.Encapsulate(Vec3(mVertices[index]));
}

uint MeshShape::GetTriangleIDBits() const
{
    // Width of the largest index: 5 triangles have indices up to 4, so 3 bits. The early exit also
    // keeps size() - 1 from wrapping on an empty list.
    return mTriangles.size() <= 1 ? 0 : uint(std::bit_width(uint64(mTriangles.size() - 1)));
}

MassProperties MeshShape::GetMassProperties() const
{
    // A surface encloses no volume it could fill: no mass, no inertia.
    MassProperties properties;
    properties.mInertia = MassProperties::sInertiaTensor(0, 0, 0);
    return properties;
}

const PhysicsMaterial* MeshShape::GetMaterial() const
{
    return mMaterials.empty() ? PhysicsMaterial::sDefault() : mMaterials.front().GetPtr();
}

} // namespace JPH
