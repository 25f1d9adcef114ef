#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Core/NonCopyable.h"

namespace JPH {

class Body;

// Which bodies a query hits: first by id, then with the body at hand; the default hits all.
class BodyFilter : public NonCopyable
{
public:
    virtual ~BodyFilter() = default;
    virtual bool ShouldCollide([[maybe_unused]] const BodyID& inBodyID) const { return true; }
    virtual bool ShouldCollideLocked([[maybe_unused]] const Body& inBody) const { return true; }
};

} // namespace JPH
