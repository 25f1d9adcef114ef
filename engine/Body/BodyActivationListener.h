#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Math/MathTypes.h"

namespace JPH {

/// Told whenever a body wakes or falls asleep: from physics jobs during an update, and on
/// the thread that adds, wakes or removes a body. Calls may come from several threads.
class BodyActivationListener
{
public:
    /// The host owns the listener; it must outlive its registration with the system.
    virtual ~BodyActivationListener() = default;

    /// The body woke up (or was added awake); inBodyUserData is the body's user data.
    virtual void OnBodyActivated(const BodyID& inBodyID, uint64 inBodyUserData) = 0;
    /// The body fell asleep or left the simulation while awake.
    virtual void OnBodyDeactivated(const BodyID& inBodyID, uint64 inBodyUserData) = 0;
};

} // namespace JPH
