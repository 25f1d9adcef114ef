#pragma once

namespace JPH {

/// Tunable values of the simulation; the defaults are the ones the engine is made for.
struct PhysicsSettings
{
    /// Solver iterations per step (at least one is run).
    unsigned int mNumVelocitySteps = 10;
    /// Below this approach speed (m/s) collisions do not bounce.
    float mMinVelocityForRestitution = 1.0f;
    /// A body falls asleep after resting this long (s) ...
    float mTimeBeforeSleep = 0.5f;
    /// ... slower than this (m/s) at its centre and at the edge of its bounding sphere.
    float mPointVelocitySleepThreshold = 0.03f;
    /// False keeps every body awake, whatever the bodies' own settings.
    bool mAllowSleeping = true;
};

} // namespace JPH
