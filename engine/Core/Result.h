#pragma once

#include <string>
#include <utility>
#include <variant>

namespace JPH {

/// Either a value, an error text, or nothing yet: what building an object from its
/// settings gives back.
template <class Type>
class Result
{
public:
    /// True before anything was set, and after Clear.
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(mState); }
    /// True when it holds a value.
    bool IsValid() const { return std::holds_alternative<Type>(mState); }
    /// True when building failed; GetError says why.
    bool HasError() const { return std::holds_alternative<std::string>(mState); }

    /// The value; only when IsValid().
    const Type& Get() const { return std::get<Type>(mState); }
    /// The error text; only when HasError().
    const std::string& GetError() const { return std::get<std::string>(mState); }

    /// Stores a copy of the value, replacing any error.
    void Set(const Type& inValue) { mState = inValue; }
    /// Moves the value in, replacing any error.
    void Set(Type&& inValue) { mState = std::move(inValue); }
    /// Records a failure with its message, replacing any value.
    void SetError(std::string inError) { mState = std::move(inError); }
    /// Drops value or error; the result is empty again.
    void Clear() { mState = std::monostate{}; }

private:
    std::variant<std::monostate, Type, std::string> mState;
};

} // namespace JPH
