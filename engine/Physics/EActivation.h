#pragma once

namespace JPH {

// Whether an operation on a body wakes it.
enum class EActivation
{
    Activate,
    DontActivate,
};

} // namespace JPH
