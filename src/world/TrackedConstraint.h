#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/RefCounted.h"
#include "engine/Constraints/Constraint.h"
#include "engine/Core/Reference.h"
#include "world/PhysicsBody.h"

namespace Quilex::Physics
{

class PhysicalWorld;

// Holder of one Jolt constraint and the bodies it joins. The bodies list the holder
// while it is attached to them, so a body finds its constraints when it leaves its
// world.
class TrackedConstraint final : public RefCountedWithRelease<TrackedConstraint>
{
public:
    static constexpr int cPoolChunkSize = 64;

    TrackedConstraint(const JPH::Ref<JPH::Constraint>& constraint, const boost::intrusive_ptr<PhysicsBody>& body,
        void (*releaseFunction)(const TrackedConstraint*));
    TrackedConstraint(const JPH::Ref<JPH::Constraint>& constraint, const boost::intrusive_ptr<PhysicsBody>& firstBody,
        const boost::intrusive_ptr<PhysicsBody>& secondBody, void (*releaseFunction)(const TrackedConstraint*));
    ~TrackedConstraint() override;

    // Takes the holder off its bodies' lists; the caller keeps a reference of its own,
    // since those entries may be the holder's last references.
    void DetachFromBodies();

    boost::intrusive_ptr<PhysicsBody> firstBody;
    boost::intrusive_ptr<PhysicsBody> secondBody;
    JPH::Ref<JPH::Constraint> constraint;
    PhysicalWorld* containedInWorld = nullptr;
    bool attachedToBodies = true;
};

static_assert(sizeof(TrackedConstraint) <= TrackedConstraint::cPoolChunkSize, "TrackedConstraint fits its pool chunk");

} // namespace Quilex::Physics
