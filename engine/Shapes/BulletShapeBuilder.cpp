/*
 * Converts a shape tree into one Bullet collision shape placed in the principal frame of the whole
 * shape. The tree is first flattened into leaves that carry their accumulated placement, scale and
 * sub-shape path; each leaf then gets a Bullet shape, and the results are either used directly or
 * gathered in a compound. A mesh at the root takes a separate route that hands Bullet its vertex
 * and index arrays. Shapes created on the way are owned by the output data, while the cache and
 * the compound hold plain pointers to them.
 */
#include "engine/Shapes/BulletShapeBuilder.h"

#include "engine/Bullet/Conversions.h"
#include "engine/Shapes/BoxShape.h"
#include "engine/Shapes/BulletHull.h"
#include "engine/Shapes/BulletShapeData.h"
#include "engine/Shapes/CapsuleShape.h"
#include "engine/Shapes/CompoundShape.h"
#include "engine/Shapes/ConvexHullShape.h"
#include "engine/Shapes/CylinderShape.h"
#include "engine/Shapes/MeshShape.h"
#include "engine/Shapes/ScaledShape.h"
#include "engine/Shapes/ShapeAccess.h"
#include "engine/Shapes/SphereShape.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace JPH {

namespace {

// Smallest size the collision geometry keeps along an axis, so that degenerate
// dimensions still give a shape Bullet can collide.
constexpr float cMinimumScale = 1.0e-4f;

// One leaf of the shape tree with its placement in the principal frame.
struct Leaf
{
    const Shape* mShape;
    Mat44 mTransform;
    // Product of the scales met on the way from the root, unclamped; MakeLeaf passes it through
    // SafeScale before sizing geometry.
    Vec3 mScale;
    SubShapeIDCreator mPath;
};

// A length Bullet can take: finite and not negative.
btScalar SafeLength(float inLength) { return std::isfinite(inLength) ? btScalar(std::fabs(inLength)) : btScalar(0); }

// Makes each component positive and finite: (0, infinity, 3) becomes (0.0001, 1, 3).
Vec3 SafeScale(Vec3 inScale)
{
    Vec3 result;
    for (uint c = 0; c < 3; ++c)
        result[c] = std::isfinite(inScale[c]) ? std::max(std::fabs(inScale[c]), cMinimumScale) : 1.0f;
    return result;
}

bool IsIdentity(const Mat44& inTransform) { return inTransform.IsClose(Mat44::sIdentity(), 1.0e-10f); }

// Walks the tree depth first and appends one entry per leaf. Compounds extend the placement and
// the path, scaled decorations only multiply the scale, and any other sub-type ends the descent.
void CollectLeaves(const Shape& inShape, const Mat44& inTransform, Vec3 inScale, const SubShapeIDCreator& inPath,
    std::vector<Leaf>& ioLeaves)
{
    switch (inShape.GetSubType())
    {
    case EShapeSubType::StaticCompound:
    case EShapeSubType::MutableCompound:
    {
        const auto& compound = static_cast<const CompoundShape&>(inShape);
        const uint bits = compound.GetSubShapeIDBits();
        for (uint i = 0; i < compound.GetNumSubShapes(); ++i)
        {
            const CompoundShape::SubShape& subShape = compound.GetSubShape(i);
            // The scale stretches the child's offset but not its rotation: under scale 2, an
            // offset of (1, 0, 0) becomes (2, 0, 0). Normalizing keeps rounding errors in the
            // quaternion from distorting the placement.
            const Mat44 placement =
                Mat44::sRotationTranslation(subShape.mRotation.Normalized(), inScale * subShape.mPosition);
            // The id bits come from this compound, so the path has to be pushed with the same
            // width that is used to read it back.
            CollectLeaves(*subShape.mShape, inTransform * placement, inScale, inPath.PushID(i, bits), ioLeaves);
        }
        return;
    }
    case EShapeSubType::Scaled:
    {
        const auto& decorated = static_cast<const ScaledShape&>(inShape);
        // A decoration adds nothing to the path, so the inner shape keeps the path of its wrapper.
        // Nested scales multiply per axis: 2 inside 3 gives 6.
        CollectLeaves(*decorated.GetInnerShape(), inTransform, inScale * decorated.GetScale(), inPath, ioLeaves);
        return;
    }
    default:
        ioLeaves.push_back(Leaf{&inShape, inTransform, inScale, inPath});
        return;
    }
}

// Box and cylinder: the margin rounds the shape inside its extents, at most as far as the
// smallest extent.
template <class BulletShape>
btCollisionShape* MakeRounded(const btVector3& inHalfExtents, float inConvexRadius)
{
    auto* shape = new BulletShape(inHalfExtents);
    const btScalar smallest = std::min({inHalfExtents.x(), inHalfExtents.y(), inHalfExtents.z()});
    // A convex radius of 0.05 on a box with a smallest half extent of 0.02 gives a margin of 0.02.
    shape->setMargin(std::min(SafeLength(inConvexRadius), smallest));
    return shape;
}

// Builds a convex hull whose points already lie in the principal frame. Because the placement is
// part of the points, the result belongs to this one leaf and cannot be shared between placements.
btCollisionShape* MakeHull(const ConvexHullShape& inHull, const Mat44& inTransform, Vec3 inScale)
{
    // The placement is built into the points, so the hull needs no transform of its own.
    std::vector<Vec3> points;
    points.reserve(inHull.GetNumPoints());
    for (const Vec3& point : inHull.GetPoints())
        points.push_back(inTransform * (inScale * point));

    BulletHull hull;
    // Bullet adds the margin outside the hull's points, so the points are first moved inwards and
    // the distance really achieved becomes the margin. Using the requested radius instead would
    // inflate the shape whenever the shrink was limited. The radius follows the smallest scale
    // axis: 0.05 at scale (1, 2, 0.5) asks for 0.025.
    const float margin = BulletHull::sCompute(
        points.data(), points.size(), SafeLength(inHull.GetConvexRadius() * inScale.Abs().ReduceMin()), hull);
    const std::vector<Vec3>& vertices = hull.mVertices.empty() ? points : hull.mVertices;

    auto* shape = new btConvexHullShape();
    // Passing false puts off the bounds update, which then runs once after the last point instead
    // of once per point.
    for (const Vec3& vertex : vertices)
        shape->addPoint(ToBullet(vertex), false);
    shape->recalcLocalAabb();
    shape->setMargin(margin);
    return shape;
}

// Copies the mesh into arrays owned by ioData and builds a triangle BVH over them. Vertices are
// copied unchanged, and triangle order is kept so that a triangle index reported by Bullet is also
// an index into the mesh's triangles.
void BuildMesh(const MeshShape& inMesh, BulletShapeData& ioData)
{
    for (const Float3& vertex : inMesh.GetVertices())
    {
        ioData.mMeshVertices.push_back(vertex.x);
        ioData.mMeshVertices.push_back(vertex.y);
        ioData.mMeshVertices.push_back(vertex.z);
    }
    for (const IndexedTriangle& triangle : inMesh.GetTriangles())
        for (uint32 index : triangle.mIdx)
            ioData.mMeshIndices.push_back(int(index));

    // Bullet stores the raw pointers taken here, so both arrays must be completely filled first
    // and must not grow afterwards; a reallocation would leave it reading freed memory.
    btIndexedMesh mesh;
    mesh.m_numTriangles = int(inMesh.GetTriangles().size());
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(ioData.mMeshIndices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = int(inMesh.GetVertices().size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(ioData.mMeshVertices.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    mesh.m_indexType = PHY_INTEGER;
    // This has to agree with the element type of mMeshVertices, which is btScalar, so the code
    // relies on Bullet being built with double precision.
    mesh.m_vertexType = PHY_DOUBLE;
    ioData.mMeshArray = std::make_unique<btTriangleIndexVertexArray>();
    ioData.mMeshArray->addIndexedMesh(mesh, PHY_INTEGER);

    auto shape = std::make_unique<btBvhTriangleMeshShape>(ioData.mMeshArray.get(), true);
    ioData.mBodyShape = shape.get();
    ioData.mOwnedShapes.push_back(std::move(shape));
    ioData.mRootMesh = &inMesh;
}

// The Bullet shape of one leaf, and the transform still to apply to it (identity when the
// placement is built into the shape).
btCollisionShape* MakeLeaf(const Leaf& inLeaf, BulletShapeData& ioData, Mat44& outResidual)
{
    const Vec3 scale = SafeScale(inLeaf.mScale);
    outResidual = inLeaf.mTransform;
    btCollisionShape* shape = nullptr;
    switch (inLeaf.mShape->GetSubType())
    {
    case EShapeSubType::Sphere:
    {
        const auto& sphere = static_cast<const SphereShape&>(*inLeaf.mShape);
        // Only the x scale reaches the radius, since a sphere has no separate axes to stretch.
        shape = new btSphereShape(SafeLength(sphere.GetRadius() * scale.GetX()));
        break;
    }
    case EShapeSubType::Box:
    {
        const auto& box = static_cast<const BoxShape&>(*inLeaf.mShape);
        const Vec3 halfExtent = box.GetHalfExtent() * scale;
        shape = MakeRounded<btBoxShape>(
            btVector3(SafeLength(halfExtent.GetX()), SafeLength(halfExtent.GetY()), SafeLength(halfExtent.GetZ())),
            box.GetConvexRadius() * scale.ReduceMin());
        break;
    }
    case EShapeSubType::Cylinder:
    {
        const auto& cylinder = static_cast<const CylinderShape&>(*inLeaf.mShape);
        // The x scale sets the radius across both x and z; y scales the height alone.
        const btScalar radius = SafeLength(cylinder.GetRadius() * scale.GetX());
        shape =
            MakeRounded<btCylinderShape>(btVector3(radius, SafeLength(cylinder.GetHalfHeight() * scale.GetY()), radius),
                cylinder.GetConvexRadius() * scale.ReduceMin());
        break;
    }
    case EShapeSubType::Capsule:
    {
        const auto& capsule = static_cast<const CapsuleShape&>(*inLeaf.mShape);
        // Bullet wants the full length of the straight section: a half height of 0.5 at y scale 2
        // gives 2.
        shape = new btCapsuleShape(SafeLength(capsule.GetRadius() * scale.GetX()),
            2 * SafeLength(capsule.GetHalfHeightOfCylinder() * scale.GetY()));
        break;
    }
    case EShapeSubType::ConvexHull:
        shape = MakeHull(static_cast<const ConvexHullShape&>(*inLeaf.mShape), inLeaf.mTransform, scale);
        // MakeHull has already applied the placement; returning it again would move the hull
        // twice.
        outResidual = Mat44::sIdentity();
        break;
    case EShapeSubType::Mesh:
    {
        // The mesh's own Bullet shape, shared, or a scaled view of it.
        auto* meshShape = static_cast<btBvhTriangleMeshShape*>(ShapeAccess::BodyShapeOf(*inLeaf.mShape));
        // Returning before the ownership step below matters: this shape belongs to the mesh, and
        // storing it in mOwnedShapes as well would delete it twice. The scaled view is a new
        // object and is owned here, but it still refers to the mesh's shape, which must outlive
        // it.
        if (inLeaf.mScale == Vec3::sOne())
            return meshShape;
        shape = new btScaledBvhTriangleMeshShape(meshShape, ToBullet(scale));
        break;
    }
    default:
        break;
    }
    ioData.mOwnedShapes.emplace_back(shape);
    return shape;
}

// Leaves whose Bullet shape does not depend on their placement (all but hulls) share one
// Bullet shape per shape and scale, as the spheres of a sphere compound do.
class LeafCache
{
public:
    // Returns the shape for a leaf, making it on first request, and sets outResidual to the
    // placement the caller must apply. Hulls bypass the map because their points depend on the
    // placement.
    btCollisionShape* Get(const Leaf& inLeaf, BulletShapeData& ioData, Mat44& outResidual)
    {
        if (inLeaf.mShape->GetSubType() == EShapeSubType::ConvexHull)
            return MakeLeaf(inLeaf, ioData, outResidual);
        outResidual = inLeaf.mTransform;
        // Scale is part of the key, so one sphere used at scales 1 and 2 gets two Bullet shapes,
        // while a hundred uses at scale 1 share one.
        const Key key{inLeaf.mShape, inLeaf.mScale.GetX(), inLeaf.mScale.GetY(), inLeaf.mScale.GetZ()};
        auto found = mShapes.find(key);
        if (found == mShapes.end())
        {
            // Discarded, because the shape may later serve leaves placed elsewhere; outResidual
            // was already taken from the leaf itself.
            Mat44 residual;
            found = mShapes.emplace(key, MakeLeaf(inLeaf, ioData, residual)).first;
        }
        return found->second;
    }

private:
    using Key = std::tuple<const Shape*, float, float, float>;
    std::map<Key, btCollisionShape*> mShapes;
};

// Finds the frame centred on the centre of mass with its axes along the principal axes of inertia,
// in which the inertia tensor is diagonal, the form a Bullet rigid body expects. A non-finite
// centre falls back to the origin and a NaN rotation to identity.
void ComputePrincipalFrame(const Shape& inShape, BulletShapeData& ioData, Mat44& outToPrincipal)
{
    Vec3 centre = inShape.GetCenterOfMass();
    if (!centre.IsFinite())
        centre = Vec3::sZero();

    Mat44 axes;
    Vec3 moments;
    inShape.GetMassProperties().DecomposePrincipalMomentsOfInertia(axes, moments);
    Quat rotation = axes.GetQuaternion().Normalized();
    if (rotation.IsNaN())
        rotation = Quat::sIdentity();

    ioData.mPrincipalRotation = rotation;
    ioData.mPrincipalMoments = moments;
    // The inverse maps shape space into the principal frame: with centre (0, 1, 0) and no
    // rotation, the point (0, 3, 0) becomes (0, 2, 0).
    outToPrincipal = Mat44::sRotationTranslation(rotation, centre).InversedRotationTranslation();
}

} // namespace

void BulletShapeBuilder::sBuild(const Shape& inShape, BulletShapeData& outData)
{
    Mat44 toPrincipal;
    ComputePrincipalFrame(inShape, outData, toPrincipal);

    // A root mesh skips flattening and gets no child paths; mRootMesh identifies its triangles
    // instead.
    if (inShape.GetSubType() == EShapeSubType::Mesh)
    {
        BuildMesh(static_cast<const MeshShape&>(inShape), outData);
        return;
    }

    std::vector<Leaf> leaves;
    CollectLeaves(inShape, toPrincipal, Vec3::sOne(), SubShapeIDCreator(), leaves);

    std::vector<std::pair<btCollisionShape*, Mat44>> made;
    made.reserve(leaves.size());
    LeafCache cache;
    for (const Leaf& leaf : leaves)
    {
        Mat44 residual;
        btCollisionShape* shape = cache.Get(leaf, outData, residual);
        made.emplace_back(shape, residual);
    }
    // A lone leaf needs no wrapper when nothing is left to apply to it. A compound keeps its
    // wrapper even with one child, so that mChildPaths can supply that child's sub-shape path. The
    // size test comes first because a compound without children leaves made empty.
    if (leaves.size() == 1 && inShape.GetType() != EShapeType::Compound && IsIdentity(made.front().second))
    {
        outData.mBodyShape = made.front().first;
        return;
    }

    // Several leaves, or one that needs a placement: a flat compound.
    auto compound = std::make_unique<btCompoundShape>(true, int(leaves.size()));
    for (size_t i = 0; i < leaves.size(); ++i)
    {
        // Child i and mChildPaths[i] must describe the same leaf, so both are appended together.
        // The compound does not own its children, and a cached shape may appear in it several
        // times.
        compound->addChildShape(ToBullet(made[i].second), made[i].first);
        outData.mChildPaths.push_back(leaves[i].mPath);
    }
    // The pointer is read before the move, which leaves compound null.
    outData.mBodyShape = compound.get();
    outData.mOwnedShapes.push_back(std::move(compound));
}

} // namespace JPH
