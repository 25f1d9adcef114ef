#pragma once

#include "engine/Constraints/Constraint.h"
#include "engine/Math/DVec3.h"
#include "engine/Math/Vec3.h"

#include <cfloat>

namespace JPH {

// Settings of a constraint that limits each of the six degrees of freedom between two
// bodies: translation along and rotation about the three axes of the constraint frame.
class SixDOFConstraintSettings
{
public:
    enum EAxis
    {
        TranslationX,
        TranslationY,
        TranslationZ,
        RotationX,
        RotationY,
        RotationZ,
        Num,
    };

    // An axis is free with the widest limits and fixed when its minimum exceeds its maximum.
    void MakeFreeAxis(EAxis inAxis)
    {
        mLimitMin[inAxis] = -FLT_MAX;
        mLimitMax[inAxis] = FLT_MAX;
    }
    bool IsFreeAxis(EAxis inAxis) const { return mLimitMin[inAxis] == -FLT_MAX && mLimitMax[inAxis] == FLT_MAX; }
    void MakeFixedAxis(EAxis inAxis)
    {
        mLimitMin[inAxis] = FLT_MAX;
        mLimitMax[inAxis] = -FLT_MAX;
    }
    bool IsFixedAxis(EAxis inAxis) const { return mLimitMin[inAxis] >= mLimitMax[inAxis]; }

    EConstraintSpace mSpace = EConstraintSpace::WorldSpace;
    // Frame on the first body and frame on the second body.
    RVec3 mPosition1 = RVec3::sZero();
    Vec3 mAxisX1 = Vec3::sAxisX();
    Vec3 mAxisY1 = Vec3::sAxisY();
    RVec3 mPosition2 = RVec3::sZero();
    Vec3 mAxisX2 = Vec3::sAxisX();
    Vec3 mAxisY2 = Vec3::sAxisY();
    float mLimitMin[Num] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    float mLimitMax[Num] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
};

} // namespace JPH
