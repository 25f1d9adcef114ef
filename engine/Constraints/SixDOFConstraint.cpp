/*
 * Turns the settings into a mask of world axes and fixes those axes on the second body while the
 * constraint is in a system. Adding computes the mask and remembers it; removal takes back that
 * remembered mask instead of computing it again. A mask of None leaves the body untouched in both
 * calls.
 */
#include "engine/Constraints/SixDOFConstraint.h"

#include "engine/Body/Body.h"

namespace JPH {

namespace {

bool IsWorldAligned(Vec3 inAxisX, Vec3 inAxisY) { return inAxisX == Vec3::sAxisX() && inAxisY == Vec3::sAxisY(); }

} // namespace

SixDOFConstraint::SixDOFConstraint(Body& inBody1, Body& inBody2, const SixDOFConstraintSettings& inSettings)
    : mBody1(&inBody1), mBody2(&inBody2), mSettings(inSettings)
{
}

EAllowedDOFs SixDOFConstraint::GetHeldWorldDOFs() const
{
    const bool heldByWorld = mBody1->IsStatic() && mSettings.mSpace == EConstraintSpace::WorldSpace &&
        IsWorldAligned(mSettings.mAxisX1, mSettings.mAxisY1) && IsWorldAligned(mSettings.mAxisX2, mSettings.mAxisY2);
    if (!heldByWorld)
        return EAllowedDOFs::None;

    uint8 fixed = 0;
    // Fixing only TranslationZ (2) and RotationX (3) gives 4 | 8 = 12. A single limited axis, say
    // -1 to 1, discards the bits gathered so far.
    for (int axis = 0; axis < SixDOFConstraintSettings::Num; ++axis)
    {
        const auto eAxis = SixDOFConstraintSettings::EAxis(axis);
        if (mSettings.IsFixedAxis(eAxis))
            fixed |= uint8(1u << axis);
        else if (!mSettings.IsFreeAxis(eAxis))
            return EAllowedDOFs::None;
    }
    // The axis order of the settings is the bit order of the allowed DOFs.
    return EAllowedDOFs(fixed);
}

void SixDOFConstraint::OnAddedToSystem()
{
    // Like the engine's constraints, it acts on dynamic bodies only.
    if (!mBody2->IsDynamic())
        return;
    mAppliedDOFs = GetHeldWorldDOFs();
    if (mAppliedDOFs != EAllowedDOFs::None)
        mBody2->GetMotionProperties()->AddConstraintFixedDOFs(mAppliedDOFs);
}

void SixDOFConstraint::OnRemovedFromSystem()
{
    if (mAppliedDOFs == EAllowedDOFs::None)
        return;
    mBody2->GetMotionProperties()->RemoveConstraintFixedDOFs(mAppliedDOFs);
    // Makes a repeated removal return early, so the same axes are not released twice.
    mAppliedDOFs = EAllowedDOFs::None;
}

} // namespace JPH
