/*
 * Wraps Bullet's hull computer so that a point cloud becomes a vertex list plus triangles. The
 * points are widened to doubles, hulled with the requested shrink, and hulled again without shrink
 * if the first result is unusable, so the returned distance always belongs to the hull left in the
 * output.
 */
#include "engine/Shapes/BulletHull.h"

#include <LinearMath/btConvexHullComputer.h>

namespace JPH {

namespace {

// Runs the hull computer and copies its result; returns the shrink it achieved, or a
// negative value when shrinking failed.
btScalar ComputeInto(const std::vector<double>& inCoordinates, btScalar inShrink, BulletHull& outHull)
{
    btConvexHullComputer computer;
    const int count = int(inCoordinates.size() / 3);
    // The last argument caps the shrink at half the inner radius; it is 0 when no shrink is asked
    // for.
    const btScalar achieved = computer.compute(
        inCoordinates.data(), 3 * sizeof(double), count, inShrink, inShrink > 0 ? btScalar(0.5) : btScalar(0));
    // Returning here leaves outHull as it was.
    if (achieved < 0)
        return achieved;

    outHull.mVertices.clear();
    outHull.mTriangles.clear();
    // Vertices keep the computer's order, because the edges below refer to them by index.
    for (int i = 0; i < computer.vertices.size(); ++i)
    {
        const btVector3& v = computer.vertices[i];
        outHull.mVertices.emplace_back(float(v.x()), float(v.y()), float(v.z()));
    }
    for (int f = 0; f < computer.faces.size(); ++f)
    {
        // Fan over the face's edge loop.
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const uint32 apex = uint32(first->getSourceVertex());
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        // The loop ends at the edge that leads back to the apex: a face a, b, c, d gives (a, b, c)
        // and (a, c, d).
        while (edge->getTargetVertex() != first->getSourceVertex())
        {
            outHull.mTriangles.push_back(apex);
            outHull.mTriangles.push_back(uint32(edge->getSourceVertex()));
            outHull.mTriangles.push_back(uint32(edge->getTargetVertex()));
            edge = edge->getNextEdgeOfFace();
        }
    }
    return achieved;
}

} // namespace

float BulletHull::sCompute(const Vec3* inPoints, size_t inCount, float inShrink, BulletHull& outHull)
{
    std::vector<double> coordinates;
    coordinates.reserve(3 * inCount);
    for (size_t i = 0; i < inCount; ++i)
        for (uint c = 0; c < 3; ++c)
            coordinates.push_back(inPoints[i][c]);

    if (inShrink > 0.0f)
    {
        const btScalar achieved = ComputeInto(coordinates, inShrink, outHull);
        // Fewer than three vertices cannot form a face, so such a result is discarded; the second
        // run clears it before writing.
        if (achieved > 0 && outHull.mVertices.size() >= 3)
            return float(achieved);
    }
    ComputeInto(coordinates, 0, outHull);
    return 0.0f;
}

} // namespace JPH
