/*
 * Turns a point cloud into a convex solid and integrates its volume, centre of mass and inertia.
 * Create checks the input, computes the hull and hands its vertices and triangles to the shape's
 * constructor, which uses the triangles for the integration and does not keep them. The integrals
 * are stored for density 1, and GetMassProperties applies the current density on each call.
 */
#include "engine/Shapes/ConvexHullShape.h"

#include "engine/Shapes/BulletHull.h"

namespace JPH {

ConvexHullShapeSettings::ConvexHullShapeSettings(
    const Vec3* inPoints, int inNumPoints, float inMaxConvexRadius, const PhysicsMaterial* inMaterial)
    : mPoints(inPoints, inPoints + inNumPoints), mMaxConvexRadius(inMaxConvexRadius)
{
    mMaterial = inMaterial;
}

ConvexHullShapeSettings::ShapeResult ConvexHullShapeSettings::Create() const
{
    ShapeResult result;
    if (mPoints.size() < 3)
    {
        result.SetError("Need at least 3 points to make a convex hull");
        return result;
    }
    if (mPoints.size() > cMaxPoints)
    {
        result.SetError("Too many points to make a convex hull");
        return result;
    }
    // The negated comparison also refuses NaN, for which >= is false; isfinite then catches
    // positive infinity.
    if (!(mMaxConvexRadius >= 0.0f) || !std::isfinite(mMaxConvexRadius))
    {
        result.SetError("Invalid convex radius");
        return result;
    }
    for (const Vec3& point : mPoints)
        if (!point.IsFinite())
        {
            result.SetError("Convex hull points must be finite");
            return result;
        }

    BulletHull hull;
    BulletHull::sCompute(mPoints.data(), mPoints.size(), 0.0f, hull);
    // A flat hull passes as long as it has a triangle; its volume may then be zero, which
    // IntegrateVolume handles.
    if (hull.mVertices.size() < 3 || hull.mTriangles.empty())
    {
        result.SetError("Convex hull points span no triangle");
        return result;
    }

    // The convex radius is what the hull can be shrunk by, up to the maximum asked for.
    BulletHull shrunk;
    // This second run supplies just the radius that was achieved. The shape keeps the vertices of
    // the unshrunk hull, so its bounds and mass do not depend on the radius.
    const float convexRadius = BulletHull::sCompute(mPoints.data(), mPoints.size(), mMaxConvexRadius, shrunk);

    ConvexHullShape::PointList points(hull.mVertices.begin(), hull.mVertices.end());
    Ref<Shape> shape = new ConvexHullShape(std::move(points), std::move(hull.mTriangles), convexRadius, mMaterial);
    // Setting the density after construction works because the stored integrals do not include it.
    static_cast<ConvexHullShape&>(*shape).SetDensity(mDensity);
    shape->SetUserData(mUserData);
    result.Set(std::move(shape));
    return result;
}

ConvexHullShape::ConvexHullShape(
    PointList inPoints, std::vector<uint32> inTriangles, float inConvexRadius, const PhysicsMaterial* inMaterial)
    : ConvexShape(EShapeSubType::ConvexHull, inMaterial), mPoints(std::move(inPoints)), mConvexRadius(inConvexRadius)
{
    for (const Vec3& point : mPoints)
        mBounds.Encapsulate(point);
    IntegrateVolume(inTriangles);
}

void ConvexHullShape::IntegrateVolume(const std::vector<uint32>& inTriangles)
{
    // Sum the tetrahedra from a reference point inside the hull to each surface triangle:
    // volume, first moment and second moment (covariance) of the solid.
    double reference[3] = {0, 0, 0};
    // The average of the vertices serves as reference. Measuring from it keeps the terms small
    // when the hull lies far from the origin, where large values would cancel and lose digits.
    for (const Vec3& point : mPoints)
        for (uint c = 0; c < 3; ++c)
            reference[c] += point[c] / double(mPoints.size());

    double volume = 0.0;
    double firstMoment[3] = {0, 0, 0};
    double covariance[3][3] = {};
    for (size_t t = 0; t + 2 < inTriangles.size(); t += 3)
    {
        double v[3][3];
        for (uint k = 0; k < 3; ++k)
            for (uint c = 0; c < 3; ++c)
                v[k][c] = mPoints[inTriangles[t + k]][c] - reference[c];
        // The signed volume is a sixth of the determinant of the three corner vectors: corners at
        // the unit points of x, y and z give 1/6.
        const double tetrahedron =
            (v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) - v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0])) /
            6.0;
        double sum[3];
        for (uint c = 0; c < 3; ++c)
            sum[c] = v[0][c] + v[1][c] + v[2][c];
        volume += tetrahedron;
        for (uint r = 0; r < 3; ++r)
        {
            // The fourth corner is the reference itself, at zero, so the tetrahedron's centroid is
            // sum / 4. For the unit corners the xx covariance below is (1/6) / 20 * (1 + 1) =
            // 1/60.
            firstMoment[r] += tetrahedron * sum[r] / 4.0;
            for (uint c = 0; c < 3; ++c)
                covariance[r][c] +=
                    tetrahedron / 20.0 * (v[0][r] * v[0][c] + v[1][r] * v[1][c] + v[2][r] * v[2][c] + sum[r] * sum[c]);
        }
    }

    // The faces may wind either way: the sign of the total volume says which.
    const double sign = volume < 0.0 ? -1.0 : 1.0;
    volume *= sign;
    // Relative to the reference; with zero volume it stays zero, and the centre of mass becomes
    // the vertex average.
    double centre[3] = {0, 0, 0};
    if (volume > 0.0)
        for (uint c = 0; c < 3; ++c)
            centre[c] = sign * firstMoment[c] / volume;

    double trace = 0.0;
    double central[3][3];
    // Moves the second moment from the reference to the centre of mass by the parallel axis rule.
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            central[r][c] = sign * covariance[r][c] - volume * centre[r] * centre[c];
    for (uint c = 0; c < 3; ++c)
        trace += central[c][c];

    mVolume = float(volume);
    mCenterOfMass =
        Vec3(float(reference[0] + centre[0]), float(reference[1] + centre[1]), float(reference[2] + centre[2]));
    // Inertia is trace on the diagonal minus the covariance. A unit cube has 1/12 per axis, so
    // 3/12 - 1/12 = 1/6. Starting from the identity supplies the last row and column.
    mUnitDensityInertia = Mat44::sIdentity();
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            mUnitDensityInertia(r, c) = float((r == c ? trace : 0.0) - central[r][c]);
}

MassProperties ConvexHullShape::GetMassProperties() const
{
    MassProperties properties;
    properties.mMass = mVolume;
    properties.mInertia = mUnitDensityInertia;
    properties.Scale(GetDensity());
    return properties;
}

} // namespace JPH
