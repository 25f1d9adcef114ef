#pragma once

#include "engine/Constraints/Constraint.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"

#include <cfloat>

namespace JPH {

/// Settings of a constraint that limits each of the six degrees of freedom between two
/// bodies: translation along and rotation about the three axes of the constraint frame.
class SixDOFConstraintSettings
{
public:
    /// The six degrees of freedom, in the order of the limit arrays.
    enum EAxis
    {
        /// Translation along the frame's x axis.
        TranslationX,
        /// Translation along the frame's y axis.
        TranslationY,
        /// Translation along the frame's z axis.
        TranslationZ,
        /// Rotation about the frame's x axis.
        RotationX,
        /// Rotation about the frame's y axis.
        RotationY,
        /// Rotation about the frame's z axis.
        RotationZ,
        /// Number of axes, the size of the limit arrays.
        Num,
    };

    /// Allows any motion on the axis (the widest limits).
    void MakeFreeAxis(EAxis inAxis)
    {
        mLimitMin[inAxis] = -FLT_MAX;
        mLimitMax[inAxis] = FLT_MAX;
    }
    /// True when the axis has the widest limits, as MakeFreeAxis sets them.
    bool IsFreeAxis(EAxis inAxis) const { return mLimitMin[inAxis] == -FLT_MAX && mLimitMax[inAxis] == FLT_MAX; }
    /// Allows no motion on the axis (minimum above maximum; equal limits also fix it).
    void MakeFixedAxis(EAxis inAxis)
    {
        mLimitMin[inAxis] = FLT_MAX;
        mLimitMax[inAxis] = -FLT_MAX;
    }
    /// True when the axis allows no motion: its minimum is at or above its maximum.
    bool IsFixedAxis(EAxis inAxis) const { return mLimitMin[inAxis] >= mLimitMax[inAxis]; }

    /// Space in which the positions and axes below are given.
    EConstraintSpace mSpace = EConstraintSpace::WorldSpace;
    /// Origin of the first body's frame, in metres. Each frame is an origin and two axes.
    RVec3 mPosition1 = RVec3::sZero();
    /// Directions of the first frame's x and y axes (normalised, perpendicular).
    Vec3 mAxisX1 = Vec3::sAxisX();
    Vec3 mAxisY1 = Vec3::sAxisY();
    /// Origin of the second body's frame, in metres.
    RVec3 mPosition2 = RVec3::sZero();
    /// Directions of the second frame's x and y axes (normalised, perpendicular).
    Vec3 mAxisX2 = Vec3::sAxisX();
    Vec3 mAxisY2 = Vec3::sAxisY();
    /// Lowest allowed value per axis, in metres or radians.
    float mLimitMin[Num] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    /// Highest allowed value per axis, in metres or radians.
    float mLimitMax[Num] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
};

} // namespace JPH
