#pragma once

#include "core/NonCopyable.h"
#include "engine/Body/BodyLockInterface.h"
#include "engine/Collision/CollisionCollector.h"
#include "engine/Collision/RayCastResult.h"
#include "quilex_native.h"

#include <cstdint>

namespace Quilex::Physics {

/// Writes each ray hit straight into the host's array as a PhysicsRayWithUserData; the
/// first hit that finds the array full ends the query. Built on the stack for one query.
class ArrayRayCollector final
    : public JPH::CollisionCollector<JPH::RayCastResult, JPH::CollisionCollectorTraitsCastRay>,
      public NonCopyable
{
public:
    /// results has room for maxResults hits; hit bodies are read under bodyLockInterface's locks.
    ArrayRayCollector(
        const JPH::BodyLockInterface& bodyLockInterface, PhysicsRayWithUserData* results, int32_t maxResults)
        : bodyLockInterface(bodyLockInterface), nextResult(results), spaceLeft(maxResults)
    {
    }

    /// The hits stay in the host's array.
    ~ArrayRayCollector() override = default;

    /// Writes the hit with its body's companion and user data; a hit whose body cannot be
    /// locked is skipped.
    void AddHit(const JPH::RayCastResult& hit) override;

    /// Number of hits written to the array.
    int32_t GetHitCount() const { return hitCount; }

private:
    const JPH::BodyLockInterface& bodyLockInterface;
    PhysicsRayWithUserData* nextResult;
    int32_t spaceLeft;
    int32_t hitCount = 0;
};

} // namespace Quilex::Physics
