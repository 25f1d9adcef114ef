#pragma once

#include "engine/Core/Memory.h"
#include "engine/Core/NonCopyable.h"
#include "engine/Core/Reference.h"

#include <vector>

namespace JPH {

class PhysicsSystem;

/// Space in which a constraint's settings give its frames.
enum class EConstraintSpace
{
    /// Frames relative to each body's centre of mass and rotation.
    LocalToBodyCOM,
    /// Frames given in world space.
    WorldSpace,
};

/// Base of the constraints between bodies; a physics system keeps the constraints added to it.
class Constraint : public RefTarget<Constraint>, public NonCopyable
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// Constraints are shared through references; the last one deletes the constraint.
    virtual ~Constraint() = default;

private:
    friend class PhysicsSystem;

    /// The physics system calls these when it takes the constraint in and lets it go; the
    /// constraint starts and stops acting on its bodies there.
    virtual void OnAddedToSystem() {}
    virtual void OnRemovedFromSystem() {}
};

/// A list of constraints, each held by a reference.
using Constraints = std::vector<Ref<Constraint>>;

} // namespace JPH
