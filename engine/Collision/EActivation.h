#pragma once

namespace JPH {

/// Whether an operation on a body wakes it.
enum class EActivation
{
    /// Wake the body so that the next update moves it.
    Activate,
    /// Leave the body asleep or awake as it is.
    DontActivate,
};

} // namespace JPH
