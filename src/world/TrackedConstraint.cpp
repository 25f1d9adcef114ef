/*
 * Enters a holder on the list of each body its constraint joins, and takes it off again in
 * DetachFromBodies or, if that never ran, in the destructor.
 */
#include "world/TrackedConstraint.h"

#include "core/Logger.h"

#include <stdexcept>

namespace Quilex::Physics {

TrackedConstraint::TrackedConstraint(const JPH::Ref<JPH::Constraint>& joltConstraint,
    const boost::intrusive_ptr<PhysicsBody>& body, void (*releaseFunction)(const TrackedConstraint*))
    : RefCountedWithRelease<TrackedConstraint>(releaseFunction), firstBody(body), constraint(joltConstraint)
{
    // Checked before listing, so a throw leaves no body with an entry for a holder that was never
    // built.
    if (!constraint || !firstBody)
        throw std::runtime_error("missing constraint or body for tracked constraint");

    firstBody->NotifyConstraintAdded(*this);
}

TrackedConstraint::TrackedConstraint(const JPH::Ref<JPH::Constraint>& joltConstraint,
    const boost::intrusive_ptr<PhysicsBody>& first, const boost::intrusive_ptr<PhysicsBody>& second,
    void (*releaseFunction)(const TrackedConstraint*))
    : RefCountedWithRelease<TrackedConstraint>(releaseFunction), firstBody(first), secondBody(second),
      constraint(joltConstraint)
{
    if (!constraint || !firstBody || !secondBody)
        throw std::runtime_error("missing constraint or body for tracked constraint");

    firstBody->NotifyConstraintAdded(*this);
    secondBody->NotifyConstraintAdded(*this);
}

TrackedConstraint::~TrackedConstraint()
{
    if (attachedToBodies)
    {
        firstBody->NotifyConstraintRemoved(*this);
        if (secondBody)
            secondBody->NotifyConstraintRemoved(*this);
    }

    if (containedInWorld != nullptr)
    {
        Logger::Get().Log(
            "Constraint on destruction still exists in a world, this will likely crash the physics system",
            LogLevel::Error);
    }

    // The Jolt constraint is let go before the bodies it joins, whose last references may be the
    // ones dropped here.
    constraint = nullptr;
    secondBody.reset();
    firstBody.reset();
}

void TrackedConstraint::DetachFromBodies()
{
    firstBody->NotifyConstraintRemoved(*this);
    if (secondBody)
        secondBody->NotifyConstraintRemoved(*this);

    // Keeps the destructor from asking the bodies to remove entries that are already gone, which
    // they would log as errors.
    attachedToBodies = false;
}

} // namespace Quilex::Physics
