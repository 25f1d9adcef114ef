#pragma once

#include <string>
#include <utility>
#include <variant>

namespace JPH {

// Either a value, an error text, or nothing yet: what building an object from its
// settings gives back.
template <class Type>
class Result
{
public:
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(mState); }
    bool IsValid() const { return std::holds_alternative<Type>(mState); }
    bool HasError() const { return std::holds_alternative<std::string>(mState); }

    // The value; only when IsValid().
    const Type& Get() const { return std::get<Type>(mState); }
    // The error text; only when HasError().
    const std::string& GetError() const { return std::get<std::string>(mState); }

    void Set(const Type& inValue) { mState = inValue; }
    void Set(Type&& inValue) { mState = std::move(inValue); }
    void SetError(std::string inError) { mState = std::move(inError); }
    void Clear() { mState = std::monostate{}; }

private:
    std::variant<std::monostate, Type, std::string> mState;
};

} // namespace JPH
