#pragma once

namespace JPH {

// Answer of a contact listener to a contact about to be added.
enum class ValidateResult
{
    AcceptAllContactsForThisBodyPair,
    AcceptContact,
    RejectContact,
    RejectAllContactsForThisBodyPair,
};

} // namespace JPH
