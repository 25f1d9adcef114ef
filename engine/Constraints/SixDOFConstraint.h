#pragma once

#include "engine/Body/AllowedDOFs.h"
#include "engine/Constraints/Constraint.h"
#include "engine/Constraints/SixDOFConstraintSettings.h"

namespace JPH {

class Body;

/// A six-degrees-of-freedom constraint between two bodies.
///
/// The layer simulates the kind that holds a body against the fixed world: the first body
/// is static, both frames are world-aligned in world space, and every axis is either fixed
/// or free. While such a constraint is in a physics system it holds the second body's
/// fixed world axes exactly (their velocities are zero and the solver moves nothing along
/// them), keeping the body's coordinates and orientation on those axes where they are when
/// the constraint is added. Constraints of any other kind are kept but act on nothing.
class SixDOFConstraint final : public Constraint
{
public:
    /// Between inBody1 (Body::sFixedToWorld for the world) and inBody2, which must outlive
    /// the constraint; the settings are copied.
    SixDOFConstraint(Body& inBody1, Body& inBody2, const SixDOFConstraintSettings& inSettings);

    /// The first body, the one the second is held against.
    Body* GetBody1() const { return mBody1; }
    /// The second body, the one whose axes the constraint holds.
    Body* GetBody2() const { return mBody2; }
    /// The settings the constraint was made with.
    const SixDOFConstraintSettings& GetSettings() const { return mSettings; }

    /// The world axes of the second body that the constraint holds, None for a kind that
    /// the layer does not simulate.
    EAllowedDOFs GetHeldWorldDOFs() const;

private:
    void OnAddedToSystem() override;
    void OnRemovedFromSystem() override;

    Body* mBody1;
    Body* mBody2;
    SixDOFConstraintSettings mSettings;
    /// What the constraint fixed on the second body when it was added.
    EAllowedDOFs mAppliedDOFs = EAllowedDOFs::None;
};

} // namespace JPH
