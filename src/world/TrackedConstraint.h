#pragma once

#include "core/RefCounted.h"
#include "engine/Constraints/Constraint.h"
#include "engine/Core/Reference.h"
#include "world/PhysicsBody.h"

#include <boost/intrusive_ptr.hpp>

namespace Quilex::Physics {

class PhysicalWorld;

/// Holder of one Jolt constraint and the bodies it joins. The bodies list the holder
/// while it is attached to them, so a body finds its constraints when it leaves its
/// world. Lives in a 64-byte chunk of its class's pool; used on the main thread.
class TrackedConstraint final : public RefCountedWithRelease<TrackedConstraint>
{
public:
    /// Bytes of each chunk of the holders' pool.
    static constexpr int cPoolChunkSize = 64;

    /// Holds a constraint between body and the world and lists itself on body; a missing
    /// constraint or body throws std::runtime_error.
    TrackedConstraint(const JPH::Ref<JPH::Constraint>& constraint, const boost::intrusive_ptr<PhysicsBody>& body,
        void (*releaseFunction)(const TrackedConstraint*));
    /// Holds a constraint between two bodies and lists itself on both; a missing constraint
    /// or body throws std::runtime_error.
    TrackedConstraint(const JPH::Ref<JPH::Constraint>& constraint, const boost::intrusive_ptr<PhysicsBody>& firstBody,
        const boost::intrusive_ptr<PhysicsBody>& secondBody, void (*releaseFunction)(const TrackedConstraint*));
    /// Takes itself off its bodies' lists if still attached; logs an error while still in a world.
    ~TrackedConstraint() override;

    /// Takes the holder off its bodies' lists; the caller keeps a reference of its own,
    /// since those entries may be the holder's last references.
    void DetachFromBodies();

    /// The constrained body; holds a reference.
    boost::intrusive_ptr<PhysicsBody> firstBody;
    /// The second body, holding a reference; empty for a constraint to the world.
    boost::intrusive_ptr<PhysicsBody> secondBody;
    /// The Jolt constraint; holds a reference.
    JPH::Ref<JPH::Constraint> constraint;
    /// The world whose physics system holds the constraint (no reference); null while it
    /// waits in its bodies' lists for them to be added.
    PhysicalWorld* containedInWorld = nullptr;
    /// Listed on its bodies; false once DetachFromBodies ran.
    bool attachedToBodies = true;
};

static_assert(sizeof(TrackedConstraint) <= TrackedConstraint::cPoolChunkSize, "TrackedConstraint fits its pool chunk");

} // namespace Quilex::Physics
