#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

class Body;

/// Which bodies a query hits: first by id, then with the body at hand; the default hits all.
class BodyFilter : public NonCopyable
{
public:
    /// Owned by the caller of the query; it lives for the query only.
    virtual ~BodyFilter() = default;
    /// False to skip the body with this id. Runs under the query's world lock, which holds
    /// up steps and other threads' queries: keep it short.
    virtual bool ShouldCollide([[maybe_unused]] const BodyID& inBodyID) const { return true; }
    /// False to skip the body, judged on the body itself (no body lock is taken for it).
    virtual bool ShouldCollideLocked([[maybe_unused]] const Body& inBody) const { return true; }
};

} // namespace JPH
