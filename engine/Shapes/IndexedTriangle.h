#pragma once

#include "engine/Core/STLAllocator.h"
#include "engine/Math/Float3.h"
#include "engine/Math/MathTypes.h"

#include <vector>

namespace JPH {

// A triangle as three indices into a vertex list.
class IndexedTriangleNoMaterial
{
public:
    IndexedTriangleNoMaterial() = default;
    constexpr IndexedTriangleNoMaterial(uint32 inI1, uint32 inI2, uint32 inI3) : mIdx{inI1, inI2, inI3} {}

    uint32 mIdx[3] = {0, 0, 0};
};

// A triangle with the index of its material and a user value.
class IndexedTriangle : public IndexedTriangleNoMaterial
{
public:
    IndexedTriangle() = default;
    constexpr IndexedTriangle(uint32 inI1, uint32 inI2, uint32 inI3, uint32 inMaterialIndex = 0, uint32 inUserData = 0)
        : IndexedTriangleNoMaterial(inI1, inI2, inI3), mMaterialIndex(inMaterialIndex), mUserData(inUserData)
    {
    }

    uint32 mMaterialIndex = 0;
    uint32 mUserData = 0;
};

using VertexList = std::vector<Float3, STLAllocator<Float3>>;
using IndexedTriangleList = std::vector<IndexedTriangle, STLAllocator<IndexedTriangle>>;

} // namespace JPH
