#pragma once

#include "engine/Core/NonCopyable.h"

#include <cfloat>

namespace JPH {

/// Early-out fractions of ray-cast collectors: hits are wanted below the initial fraction,
/// and a fraction at or below the early-out one ends the query.
struct CollisionCollectorTraitsCastRay
{
    /// Just above a whole ray length, so that hits at its very end still count.
    static constexpr float InitialEarlyOutFraction = 1.0f + FLT_EPSILON;
    /// At or below this the query stops.
    static constexpr float ShouldEarlyOutFraction = 0.0f;
};

/// Receives the hits of a query. The query passes only hits below the early-out fraction
/// and stops once ShouldEarlyOut() holds.
template <class ResultTypeArg, class TraitsType>
class CollisionCollector
{
public:
    /// The hit type the collector receives.
    using ResultType = ResultTypeArg;

    /// Accepts every hit until told otherwise.
    CollisionCollector() = default;
    /// Copies take over the early-out fraction.
    CollisionCollector(const CollisionCollector&) = default;
    CollisionCollector& operator=(const CollisionCollector&) = default;
    /// Owned by the caller of the query.
    virtual ~CollisionCollector() = default;

    /// Accepts every hit again, for reuse in another query.
    virtual void Reset() { mEarlyOutFraction = TraitsType::InitialEarlyOutFraction; }
    /// Called with each hit, on the querying thread and without body locks held.
    virtual void AddHit(const ResultType& inResult) = 0;

    /// Only hits closer than inFraction are wanted from now on; the closest-hit collector
    /// calls it with each hit.
    void UpdateEarlyOutFraction(float inFraction) { mEarlyOutFraction = inFraction; }
    /// Ends the query after the current hit.
    void ForceEarlyOut() { mEarlyOutFraction = TraitsType::ShouldEarlyOutFraction; }
    /// True when the query should stop.
    bool ShouldEarlyOut() const { return mEarlyOutFraction <= TraitsType::ShouldEarlyOutFraction; }
    /// Hits at this fraction or beyond are no longer wanted.
    float GetEarlyOutFraction() const { return mEarlyOutFraction; }

private:
    float mEarlyOutFraction = TraitsType::InitialEarlyOutFraction;
};

} // namespace JPH
