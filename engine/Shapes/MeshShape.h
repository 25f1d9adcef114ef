#pragma once

#include "engine/Shapes/IndexedTriangle.h"
#include "engine/Shapes/PhysicsMaterial.h"
#include "engine/Shapes/ShapeSettings.h"

namespace JPH {

using PhysicsMaterialList = std::vector<RefConst<PhysicsMaterial>, STLAllocator<RefConst<PhysicsMaterial>>>;

// Settings of a triangle mesh.
class MeshShapeSettings final : public ShapeSettings
{
public:
    MeshShapeSettings() = default;
    MeshShapeSettings(VertexList inTriangleVertices, IndexedTriangleList inTriangles,
        PhysicsMaterialList inMaterials = PhysicsMaterialList());

    // Refuses a mesh without triangles and triangles whose indices lie outside the vertex
    // list; duplicate and degenerate triangles are kept.
    ShapeResult Create() const override;

    VertexList mTriangleVertices;
    IndexedTriangleList mIndexedTriangles;
    PhysicsMaterialList mMaterials;
    uint mMaxTrianglesPerLeaf = 8;
    float mActiveEdgeCosThresholdAngle = 0.996195f;
};

// A triangle mesh: a surface without volume, so without mass. Its sub-shape ids name
// triangles: the lowest bits hold the triangle's index in the list it was built from.
class MeshShape final : public Shape
{
public:
    MeshShape(VertexList inVertices, IndexedTriangleList inTriangles, PhysicsMaterialList inMaterials);

    const VertexList& GetVertices() const { return mVertices; }
    const IndexedTriangleList& GetTriangles() const { return mTriangles; }
    // Bits that a triangle index takes in a sub-shape id.
    uint GetTriangleIDBits() const;

    MassProperties GetMassProperties() const override;
    AABox GetLocalBounds() const override { return mBounds; }
    uint GetSubShapeIDBitsRecursive() const override { return GetTriangleIDBits(); }
    const PhysicsMaterial* GetMaterial() const override;

private:
    VertexList mVertices;
    IndexedTriangleList mTriangles;
    PhysicsMaterialList mMaterials;
    AABox mBounds;
};

} // namespace JPH
