#pragma once

#include "engine/Body/Body.h"
#include "engine/Math/DVec3.h"
#include "engine/Physics/ContactListener.h"

#include <cstdint>

namespace Quilex::Physics {

/// The world's contact listener: Jolt asks it to validate body pairs and reports contacts
/// through it. The step listener tells it which recording step runs and whether the
/// step's records merge with those of earlier steps of the same process call. Its
/// callbacks run on physics job threads, several at once.
class ContactListener final : public JPH::ContactListener
{
public:
    /// Rejects every contact of a pair in which a body has collisions disabled, or whose
    /// filter callback or ignore list refuses the other body; accepts the rest.
    JPH::ValidateResult OnContactValidate(const JPH::Body& body1, const JPH::Body& body2, JPH::RVec3 baseOffset,
        const JPH::CollideShapeResult& collisionResult) override;
    /// Records a contact that starts in this step, for each of its bodies that records collisions.
    void OnContactAdded(const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold,
        JPH::ContactSettings& settings) override;
    /// Records a contact that goes on from the previous step, like OnContactAdded.
    void OnContactPersisted(const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold,
        JPH::ContactSettings& settings) override;
    /// Does nothing: the records are written afresh in every recording period.
    void OnContactRemoved(const JPH::SubShapeIDPair& subShapePair) override;

    /// Number of the running recording period; the world sets it between steps.
    int32_t currentRecordStep = -1;
    /// True after a process call's first step: a body's record of the same other body is
    /// updated instead of written again. The world sets it between steps.
    bool mergeWithExistingRecords = false;

private:
    /// Writes or merges the records of each body of the contact that records collisions.
    void RecordContact(
        const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold, bool contactAdded) const;
};

} // namespace Quilex::Physics
