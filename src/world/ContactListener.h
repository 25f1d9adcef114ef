#pragma once

#include <cstdint>

#include "engine/Body/Body.h"
#include "engine/Math/DVec3.h"
#include "engine/Physics/ContactListener.h"

namespace Quilex::Physics
{

// The world's contact listener: Jolt asks it to validate body pairs and reports contacts
// through it. The step listener tells it which recording step runs and whether the
// step's records merge with those of earlier steps of the same process call.
class ContactListener final : public JPH::ContactListener
{
public:
    JPH::ValidateResult OnContactValidate(const JPH::Body& body1, const JPH::Body& body2, JPH::RVec3 baseOffset,
        const JPH::CollideShapeResult& collisionResult) override;
    void OnContactAdded(const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold,
        JPH::ContactSettings& settings) override;
    void OnContactPersisted(const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold,
        JPH::ContactSettings& settings) override;
    void OnContactRemoved(const JPH::SubShapeIDPair& subShapePair) override;

    int32_t currentRecordStep = -1;
    bool mergeWithExistingRecords = false;

private:
    // Writes or merges the records of each body of the contact that records collisions.
    void RecordContact(const JPH::Body& body1, const JPH::Body& body2, const JPH::ContactManifold& manifold,
        bool contactAdded) const;
};

} // namespace Quilex::Physics
