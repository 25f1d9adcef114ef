/*
 * Decides which object layers may collide, using two constant tables that are indexed by layer
 * number. The engine first maps a body's object layer to a broad-phase layer, then asks the
 * broad-phase filter which layers to search, and finally asks the pair filter about each
 * candidate. The two numberings are identical, so a new layer needs a row and a column in both
 * tables.
 */
#include "world/CollisionLayers.h"

#include "core/Logger.h"

#include <cstdlib>

namespace Quilex::Physics {
namespace {
// Rows: object layer; columns: broad-phase layer; true when the two may meet.
constexpr bool objectVersusBroadPhase[ObjectLayers::Count][ObjectLayers::Count] = {
    // Static, Moving, CollideWithStaticOnly, Sensor, CollideWithStaticAndMoving
    {false, true, false, false, true}, // Static
    {true, true, false, true, true}, // Moving
    {true, false, false, false, false}, // CollideWithStaticOnly
    {false, true, false, false, false}, // Sensor
    {true, true, false, false, false}, // CollideWithStaticAndMoving
};

// Symmetric: whether two object layers may collide.
constexpr bool objectVersusObject[ObjectLayers::Count][ObjectLayers::Count] = {
    {false, true, true, false, true}, // Static
    {true, true, false, true, true}, // Moving
    {true, false, false, false, false}, // CollideWithStaticOnly
    {false, true, false, false, false}, // Sensor
    {true, true, false, false, false}, // CollideWithStaticAndMoving
};

// Compares each pair in both orders, at compile time. Static with Sensor, for example, must be
// false in both places.
constexpr bool IsSymmetric()
{
    for (unsigned first = 0; first < ObjectLayers::Count; ++first)
    {
        for (unsigned second = 0; second < ObjectLayers::Count; ++second)
        {
            if (objectVersusObject[first][second] != objectVersusObject[second][first])
                return false;
        }
    }
    return true;
}
// The order in which two bodies reach the pair filter must not change its answer, so an edit to
// only one half of the table stops the build.
static_assert(IsSymmetric(), "the object layer pair table must be symmetric");
} // namespace

unsigned int BroadPhaseLayerInterface::GetNumBroadPhaseLayers() const { return ObjectLayers::Count; }

JPH::BroadPhaseLayer BroadPhaseLayerInterface::GetBroadPhaseLayer(JPH::ObjectLayer layer) const
{
    // Unlike the filters, this has no harmless answer for an unknown layer, so it ends the
    // process.
    if (layer >= ObjectLayers::Count)
    {
        Logger::Get().LogError("Attempt to get broadphase layer that doesn't exist");
        std::abort();
    }
    // The number carries over unchanged: object layer 4 lands in broad-phase layer 4.
    return JPH::BroadPhaseLayer(static_cast<JPH::BroadPhaseLayer::Type>(layer));
}

bool ObjectToBroadPhaseLayerFilter::ShouldCollide(JPH::ObjectLayer layer, JPH::BroadPhaseLayer broadPhaseLayer) const
{
    if (layer >= ObjectLayers::Count)
    {
        Logger::Get().Log("Invalid object layer checked for collision against broadphase layers", LogLevel::Error);
        return false;
    }
    const auto column = broadPhaseLayer.GetValue();
    // The range test comes first so that an unknown column is never read; it gives false without a
    // log entry, unlike an unknown row.
    return column < ObjectLayers::Count && objectVersusBroadPhase[layer][column];
}

bool ObjectLayerPairFilter::ShouldCollide(JPH::ObjectLayer first, JPH::ObjectLayer second) const
{
    if (first >= ObjectLayers::Count)
    {
        Logger::Get().Log("Invalid object layer checked for collision", LogLevel::Error);
        return false;
    }
    // Only the first layer is logged when out of range; a bad second layer just means no
    // collision.
    return second < ObjectLayers::Count && objectVersusObject[first][second];
}

} // namespace Quilex::Physics
