#pragma once

namespace JPH {

/// Answer of a contact listener to a contact about to be added.
enum class ValidateResult
{
    /// Keep this sub-shape pair and every other one of the body pair, without asking again.
    AcceptAllContactsForThisBodyPair,
    /// Keep this sub-shape pair's points; the next sub-shape pair is asked too.
    AcceptContact,
    /// Drop this sub-shape pair's points for this step; the next one is asked too.
    RejectContact,
    /// Drop all points of the body pair for this step.
    RejectAllContactsForThisBodyPair,
};

} // namespace JPH
