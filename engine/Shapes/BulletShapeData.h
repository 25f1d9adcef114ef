#pragma once

// Private to the engine layer: the Bullet side of a JPH::Shape, built on first use.

#include "engine/Math/Quat.h"
#include "engine/Shapes/SubShapeID.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace JPH {

class MeshShape;

/// What a shape keeps of Bullet: the collision shape its bodies use, the data that shape
/// points into, and the tables that map Bullet's reports back to sub-shape ids.
struct BulletShapeData
{
    /// Every Bullet shape made for this shape; the body shape is one of them, or a shape
    /// owned by a sub-shape that the shape references.
    std::vector<std::unique_ptr<btCollisionShape>> mOwnedShapes;
    /// The shape a btRigidBody of this shape collides with, in the principal frame; not owned.
    btCollisionShape* mBodyShape = nullptr;

    /// For a body shape that is a btCompoundShape: the path of each flat child.
    std::vector<SubShapeIDCreator> mChildPaths;

    /// For a mesh: the vertex coordinates Bullet reads (three per vertex).
    std::vector<btScalar> mMeshVertices;
    /// For a mesh: three vertex indices per triangle, in the order of the mesh's triangles.
    std::vector<int> mMeshIndices;
    /// For a mesh: Bullet's view of mMeshVertices and mMeshIndices; they must outlive it.
    std::unique_ptr<btTriangleIndexVertexArray> mMeshArray;
    /// The mesh whose triangles Bullet reports when the shape is a mesh itself; null otherwise.
    const MeshShape* mRootMesh = nullptr;

    /// Rotation of the principal axes in shape space.
    Quat mPrincipalRotation = Quat::sIdentity();
    /// Diagonal inertia (kg m^2) about the principal axes, for the shape's own mass.
    Vec3 mPrincipalMoments;
};

} // namespace JPH
