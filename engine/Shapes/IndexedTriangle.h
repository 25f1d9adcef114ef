#pragma once

#include "engine/Core/STLAllocator.h"
#include "engine/Math/Float3.h"
#include "engine/Math/MathTypes.h"

#include <vector>

namespace JPH {

/// A triangle as three indices into a vertex list.
class IndexedTriangleNoMaterial
{
public:
    /// A triangle whose three corners are vertex 0.
    IndexedTriangleNoMaterial() = default;
    /// The triangle of vertices inI1, inI2, inI3, in that winding order.
    constexpr IndexedTriangleNoMaterial(uint32 inI1, uint32 inI2, uint32 inI3) : mIdx{inI1, inI2, inI3} {}

    /// Indices of the corners in the vertex list, in winding order.
    uint32 mIdx[3] = {0, 0, 0};
};

/// A triangle with the index of its material and a user value.
class IndexedTriangle : public IndexedTriangleNoMaterial
{
public:
    /// A triangle whose three corners are vertex 0, with material 0.
    IndexedTriangle() = default;
    /// The triangle of vertices inI1, inI2, inI3 with its material index and user value.
    constexpr IndexedTriangle(uint32 inI1, uint32 inI2, uint32 inI3, uint32 inMaterialIndex = 0, uint32 inUserData = 0)
        : IndexedTriangleNoMaterial(inI1, inI2, inI3), mMaterialIndex(inMaterialIndex), mUserData(inUserData)
    {
    }

    /// Index into the mesh's material list; the engine does not read it.
    uint32 mMaterialIndex = 0;
    /// Application value of the triangle; the engine does not read it.
    uint32 mUserData = 0;
};

/// Vertex positions of a mesh (m), referenced by index from its triangles.
using VertexList = std::vector<Float3, STLAllocator<Float3>>;
/// The triangles of a mesh; a triangle's position in the list is its index in sub-shape ids.
using IndexedTriangleList = std::vector<IndexedTriangle, STLAllocator<IndexedTriangle>>;

} // namespace JPH
