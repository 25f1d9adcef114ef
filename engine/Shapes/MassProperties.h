#pragma once

#include "engine/Math/Mat44.h"

namespace JPH {

/// Mass and inertia of a shape or body. mInertia holds the 3x3 inertia tensor about the
/// centre of mass in its upper-left block; its last row and column are those of the
/// identity.
class MassProperties
{
public:
    /// Mass (kg).
    float mMass = 0.0f;
    /// Inertia tensor (kg m^2) about the centre of mass, in the upper-left 3x3 block.
    Mat44 mInertia = Mat44::sZero();

    /// Solid box of full extents inBoxSize (not half extents) with inDensity.
    void SetMassAndInertiaOfSolidBox(Vec3 inBoxSize, float inDensity);

    /// Diagonalises the inertia tensor: outRotation holds the principal axes as columns (a
    /// right-handed rotation, the identity for a diagonal tensor) and outDiagonal the
    /// principal moments, so that mInertia = outRotation * diag(outDiagonal) * outRotation^T.
    /// Returns false (identity and the plain diagonal) when the tensor is not finite.
    bool DecomposePrincipalMomentsOfInertia(Mat44& outRotation, Vec3& outDiagonal) const;

    /// Mass and inertia multiplied by inFactor (a density change).
    void Scale(float inFactor);
    /// The inertia moved from the centre of mass to a point at inOffset from it (parallel
    /// axis rule).
    void Translate(Vec3 inOffset);
    /// The inertia of the body rotated by inRotation (its translation is ignored).
    void Rotate(const Mat44& inRotation);
    /// The mass properties after a scale of the geometry by inScale along the local axes,
    /// at the same density.
    void ScaleGeometry(Vec3 inScale);

    /// The symmetric 3x3 inertia tensor with the identity in the last row and column.
    static Mat44 sInertiaTensor(float inXX, float inYY, float inZZ, float inXY = 0, float inXZ = 0, float inYZ = 0);
};

} // namespace JPH
