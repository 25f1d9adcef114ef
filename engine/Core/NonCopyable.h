#pragma once

namespace JPH {

/// Base that makes its derived classes non-copyable.
class NonCopyable
{
public:
    /// Derived classes construct it implicitly.
    NonCopyable() = default;
    /// Deleted, so that derived classes can be neither copied nor assigned.
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace JPH
