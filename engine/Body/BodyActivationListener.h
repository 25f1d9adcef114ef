#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Math/MathTypes.h"

namespace JPH {

// Told whenever a body wakes or falls asleep: from physics jobs during an update, and on
// the thread that adds, wakes or removes a body. Calls may come from several threads.
class BodyActivationListener
{
public:
    virtual ~BodyActivationListener() = default;

    virtual void OnBodyActivated(const BodyID& inBodyID, uint64 inBodyUserData) = 0;
    virtual void OnBodyDeactivated(const BodyID& inBodyID, uint64 inBodyUserData) = 0;
};

} // namespace JPH
