#pragma once

#include "engine/Collision/CollideShapeResult.h"
#include "engine/Collision/ContactManifold.h"
#include "engine/Collision/SubShapeIDPair.h"
#include "engine/Math/DVec3.h"
#include "engine/Physics/ContactSettings.h"
#include "engine/Physics/ValidateResult.h"

namespace JPH {

class Body;

/// Told about contacts during a physics update. The validate, added and persisted calls
/// come from several jobs at once; the removed calls from one job at the end of the
/// collision work. Bodies come ordered: body 1 has the higher motion type (dynamic before
/// kinematic before static), and of two bodies of one motion type the lower id.
class ContactListener
{
public:
    /// The application owns the listener and unsets it from the system before destroying it.
    virtual ~ContactListener() = default;

    /// After a body pair's collision detection found contact points, before they are
    /// added: once per touching sub-shape pair until an answer covers the whole body pair.
    /// inCollisionResult's points are relative to inBaseOffset. A rejection of the whole
    /// pair drops its contacts for this step.
    virtual ValidateResult OnContactValidate([[maybe_unused]] const Body& inBody1, [[maybe_unused]] const Body& inBody2,
        [[maybe_unused]] RVec3 inBaseOffset, [[maybe_unused]] const CollideShapeResult& inCollisionResult)
    {
        return ValidateResult::AcceptAllContactsForThisBodyPair;
    }

    /// A sub-shape pair touches that did not touch in the previous step. ioSettings may be
    /// changed to solve this contact with another friction or restitution.
    virtual void OnContactAdded([[maybe_unused]] const Body& inBody1, [[maybe_unused]] const Body& inBody2,
        [[maybe_unused]] const ContactManifold& inManifold, [[maybe_unused]] ContactSettings& ioSettings)
    {
    }

    /// A sub-shape pair touches that touched in the previous step too; ioSettings as for
    /// OnContactAdded, given afresh each step.
    virtual void OnContactPersisted([[maybe_unused]] const Body& inBody1, [[maybe_unused]] const Body& inBody2,
        [[maybe_unused]] const ContactManifold& inManifold, [[maybe_unused]] ContactSettings& ioSettings)
    {
    }

    /// A sub-shape pair that touched in the previous step touches no more. Not called while
    /// both bodies sleep (their contacts are kept). Only ids are given: the bodies may be gone.
    virtual void OnContactRemoved([[maybe_unused]] const SubShapeIDPair& inSubShapePair) {}
};

} // namespace JPH
