#pragma once

namespace JPH {

// How a contact is solved; a contact listener may change friction and restitution when the
// contact is added or persists.
class ContactSettings
{
public:
    float mCombinedFriction = 0.0f;
    float mCombinedRestitution = 0.0f;
    // A sensor contact is reported but not solved.
    bool mIsSensor = false;
};

} // namespace JPH
