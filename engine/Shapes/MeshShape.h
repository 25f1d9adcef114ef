#pragma once

#include "engine/Shapes/IndexedTriangle.h"
#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/ShapeSettings.h"

namespace JPH {

/// Materials of a mesh, referenced by the triangles' material indices; the list holds
/// references to them.
using PhysicsMaterialList = std::vector<RefConst<PhysicsMaterial>, STLAllocator<RefConst<PhysicsMaterial>>>;

/// Settings of a triangle mesh.
class MeshShapeSettings final : public ShapeSettings
{
public:
    /// Empty settings, to be filled through the public members.
    MeshShapeSettings() = default;
    /// Takes the vertices, the triangles that index them and their materials.
    MeshShapeSettings(VertexList inTriangleVertices, IndexedTriangleList inTriangles,
        PhysicsMaterialList inMaterials = PhysicsMaterialList());

    /// Refuses a mesh without triangles, triangles whose indices lie outside the vertex
    /// list and non-finite vertices; duplicate and degenerate triangles are kept.
    ShapeResult Create() const override;

    /// Vertex positions in shape space (m); copied into the built shape.
    VertexList mTriangleVertices;
    /// Triangles as indices into mTriangleVertices; copied into the built shape in this order.
    IndexedTriangleList mIndexedTriangles;
    /// Materials of the triangles; empty means the default material for all.
    PhysicsMaterialList mMaterials;
    /// Accepted for interface compatibility; Bullet builds its own tree of the triangles.
    uint mMaxTrianglesPerLeaf = 8;
    /// Accepted for interface compatibility; the mesh keeps no active-edge data.
    float mActiveEdgeCosThresholdAngle = 0.996195f;
};

/// A triangle mesh: a surface without volume, so without mass. Its sub-shape ids name
/// triangles: the lowest bits hold the triangle's index in the list it was built from.
class MeshShape final : public Shape
{
public:
    /// Takes checked data (see MeshShapeSettings::Create): every index must name a vertex.
    MeshShape(VertexList inVertices, IndexedTriangleList inTriangles, PhysicsMaterialList inMaterials);

    /// Vertex positions in shape space (m).
    const VertexList& GetVertices() const { return mVertices; }
    /// The triangles, in the order whose indices the sub-shape ids carry.
    const IndexedTriangleList& GetTriangles() const { return mTriangles; }
    /// Bits that a triangle index takes in a sub-shape id.
    uint GetTriangleIDBits() const;

    /// Zero mass and zero inertia: a surface encloses no volume to fill.
    MassProperties GetMassProperties() const override;
    /// The box around the vertices that the triangles use.
    AABox GetLocalBounds() const override { return mBounds; }
    /// A mesh's level is the triangle index.
    uint GetSubShapeIDBitsRecursive() const override { return GetTriangleIDBits(); }
    /// The first material of the list, or the default material when the list is empty.
    const PhysicsMaterial* GetMaterial() const override;

private:
    VertexList mVertices;
    IndexedTriangleList mTriangles;
    PhysicsMaterialList mMaterials;
    AABox mBounds;
};

} // namespace JPH
