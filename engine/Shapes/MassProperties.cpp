/*
 * Computes and transforms mass and inertia: building them for a box, scaling, turning, moving and
 * finding principal axes. The changing methods work in place on mMass and mInertia, so their order
 * matters; a tensor must still be about the centre of mass when Translate is called. The
 * decomposition leaves the object unchanged and works in double precision on a copy.
 */
#include "engine/Shapes/MassProperties.h"

#include <cmath>

namespace JPH {

namespace {

using Matrix3 = double[3][3];

// Requires a[p][q] to be nonzero, since theta divides by it. The columns and then the rows of a
// are combined, and v collects the rotations so that its columns become the principal axes.
void RotateJacobi(Matrix3& a, Matrix3& v, int p, int q)
{
    // One Jacobi rotation that zeroes a[p][q] of the symmetric matrix a.
    const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
    // Takes the smaller of the two possible tangents, so the turn is at most 45 degrees. Diagonal
    // entries 2 and 2 with 1 between them give theta = 0 and t = 1, and the diagonal becomes 1 and
    // 3.
    const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
    const double c = 1.0 / std::sqrt(t * t + 1.0);
    const double s = t * c;
    for (int k = 0; k < 3; ++k)
    {
        const double akp = a[k][p], akq = a[k][q];
        a[k][p] = c * akp - s * akq;
        a[k][q] = s * akp + c * akq;
    }
    for (int k = 0; k < 3; ++k)
    {
        const double apk = a[p][k], aqk = a[q][k];
        a[p][k] = c * apk - s * aqk;
        a[q][k] = s * apk + c * aqk;
    }
    for (int k = 0; k < 3; ++k)
    {
        const double vkp = v[k][p], vkq = v[k][q];
        v[k][p] = c * vkp - s * vkq;
        v[k][q] = s * vkp + c * vkq;
    }
}

} // namespace

void MassProperties::SetMassAndInertiaOfSolidBox(Vec3 inBoxSize, float inDensity)
{
    mMass = inDensity * inBoxSize.GetX() * inBoxSize.GetY() * inBoxSize.GetZ();
    const Vec3 sq = inBoxSize * inBoxSize;
    const float factor = mMass / 12.0f;
    mInertia = sInertiaTensor(
        factor * (sq.GetY() + sq.GetZ()), factor * (sq.GetX() + sq.GetZ()), factor * (sq.GetX() + sq.GetY()));
}

bool MassProperties::DecomposePrincipalMomentsOfInertia(Mat44& outRotation, Vec3& outDiagonal) const
{
    // Both outputs are filled before the finiteness check, so a failed call still leaves them
    // defined.
    outRotation = Mat44::sIdentity();
    outDiagonal = mInertia.GetDiagonal3();

    Matrix3 a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            a[r][c] = mInertia(r, c);
            if (!std::isfinite(a[r][c]))
                return false;
        }
    Matrix3 v = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // Clearing one entry can refill another, hence repeated sweeps, with a cap that guarantees an
    // end.
    for (int sweep = 0; sweep < 50; ++sweep)
    {
        const double offDiagonal = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        const double scale = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        // The tolerance is relative to the diagonal, so light and heavy bodies are treated alike.
        if (offDiagonal <= 1.0e-7 * scale || offDiagonal == 0.0)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q)
                if (a[p][q] != 0.0)
                    RotateJacobi(a, v, p, q);
    }

    // Keep the axes right-handed so that they form a rotation.
    const double determinant = v[0][0] * (v[1][1] * v[2][2] - v[2][1] * v[1][2]) -
        v[0][1] * (v[1][0] * v[2][2] - v[2][0] * v[1][2]) + v[0][2] * (v[1][0] * v[2][1] - v[2][0] * v[1][1]);
    const double handedness = determinant < 0.0 ? -1.0 : 1.0;

    for (uint c = 0; c < 3; ++c)
    {
        // Flipping one axis changes the handedness but not the product with the diagonal, where
        // its sign appears twice.
        const double sign = c == 2 ? handedness : 1.0;
        for (uint r = 0; r < 3; ++r)
            outRotation(r, c) = float(v[r][c] * sign);
    }
    // The moments are not sorted; entry c belongs to column c of outRotation.
    outDiagonal = Vec3(float(a[0][0]), float(a[1][1]), float(a[2][2]));
    return true;
}

void MassProperties::Scale(float inFactor)
{
    mMass *= inFactor;
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            mInertia(r, c) *= inFactor;
}

// Mass 2 moved by (3, 0, 0) adds 0 to xx and 2 * 9 = 18 to yy and zz. The offset's sign cancels
// out.
void MassProperties::Translate(Vec3 inOffset)
{
    const float lengthSq = inOffset.LengthSq();
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            mInertia(r, c) += mMass * ((r == c ? lengthSq : 0.0f) - inOffset[r] * inOffset[c]);
}

void MassProperties::Rotate(const Mat44& inRotation)
{
    const Mat44 rotation = inRotation.GetRotation();
    mInertia = rotation.Multiply3x3(mInertia).Multiply3x3(rotation.Transposed3x3());
}

void MassProperties::ScaleGeometry(Vec3 inScale)
{
    // Scale the second moment of the mass distribution, C = tr(I)/2 - I, and rebuild the
    // inertia from it: I = tr(C) - C.
    const float volumeFactor = std::fabs(inScale.GetX() * inScale.GetY() * inScale.GetZ());
    const float halfTrace = 0.5f * (mInertia(0, 0) + mInertia(1, 1) + mInertia(2, 2));
    Mat44 covariance = Mat44::sIdentity();
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            covariance(r, c) = volumeFactor * inScale[r] * inScale[c] * ((r == c ? halfTrace : 0.0f) - mInertia(r, c));
    const float trace = covariance(0, 0) + covariance(1, 1) + covariance(2, 2);
    for (uint r = 0; r < 3; ++r)
        for (uint c = 0; c < 3; ++c)
            mInertia(r, c) = (r == c ? trace : 0.0f) - covariance(r, c);
    mMass *= volumeFactor;
}

// The off-diagonal values are entered as given, so the caller supplies their sign.
Mat44 MassProperties::sInertiaTensor(float inXX, float inYY, float inZZ, float inXY, float inXZ, float inYZ)
{
    return Mat44(Vec4(inXX, inXY, inXZ, 0), Vec4(inXY, inYY, inYZ, 0), Vec4(inXZ, inYZ, inZZ, 0), Vec4(0, 0, 0, 1));
}

} // namespace JPH
