#pragma once

// Private to the engine layer: the Bullet side of a JPH::Shape, built on first use.

#include "engine/Math/Quat.h"
#include "engine/Shapes/SubShapeID.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace JPH {

class MeshShape;

struct BulletShapeData
{
    // Every Bullet shape made for this shape; the body shape is one of them, or a shape
    // owned by a sub-shape that the shape references.
    std::vector<std::unique_ptr<btCollisionShape>> mOwnedShapes;
    btCollisionShape* mBodyShape = nullptr;

    // For a body shape that is a btCompoundShape: the path of each flat child.
    std::vector<SubShapeIDCreator> mChildPaths;

    // For a mesh: the triangle data Bullet reads, and the bits of a triangle index.
    std::vector<btScalar> mMeshVertices;
    std::vector<int> mMeshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mMeshArray;
    const MeshShape* mRootMesh = nullptr;

    Quat mPrincipalRotation = Quat::sIdentity();
    Vec3 mPrincipalMoments;
};

} // namespace JPH
