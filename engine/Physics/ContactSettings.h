#pragma once

namespace JPH {

/// How a contact is solved; a contact listener may change friction and restitution when the
/// contact is added or persists.
class ContactSettings
{
public:
    /// Friction of the contact; starts as the square root of the product of the bodies' frictions.
    float mCombinedFriction = 0.0f;
    /// Restitution (bounce) of the contact; starts as the larger of the bodies' restitutions.
    float mCombinedRestitution = 0.0f;
    /// A sensor contact is reported but not solved; true when either body is a sensor.
    /// Informational: the engine does not read back a change to it.
    bool mIsSensor = false;
};

} // namespace JPH
