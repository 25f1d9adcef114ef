#pragma once

#include "engine/Core/NonCopyable.h"

#include <cfloat>

namespace JPH {

// Early-out fractions of ray-cast collectors: hits are wanted below the initial fraction,
// and a fraction at or below the early-out one ends the query.
struct CollisionCollectorTraitsCastRay
{
    static constexpr float InitialEarlyOutFraction = 1.0f + FLT_EPSILON;
    static constexpr float ShouldEarlyOutFraction = 0.0f;
};

// Receives the hits of a query. The query passes only hits below the early-out fraction
// and stops once ShouldEarlyOut() holds.
template <class ResultTypeArg, class TraitsType>
class CollisionCollector
{
public:
    using ResultType = ResultTypeArg;

    CollisionCollector() = default;
    CollisionCollector(const CollisionCollector&) = default;
    CollisionCollector& operator=(const CollisionCollector&) = default;
    virtual ~CollisionCollector() = default;

    virtual void Reset() { mEarlyOutFraction = TraitsType::InitialEarlyOutFraction; }
    virtual void AddHit(const ResultType& inResult) = 0;

    // Only hits closer than inFraction are wanted from now on.
    void UpdateEarlyOutFraction(float inFraction) { mEarlyOutFraction = inFraction; }
    void ForceEarlyOut() { mEarlyOutFraction = TraitsType::ShouldEarlyOutFraction; }
    bool ShouldEarlyOut() const { return mEarlyOutFraction <= TraitsType::ShouldEarlyOutFraction; }
    float GetEarlyOutFraction() const { return mEarlyOutFraction; }

private:
    float mEarlyOutFraction = TraitsType::InitialEarlyOutFraction;
};

} // namespace JPH
