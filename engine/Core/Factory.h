#pragma once

#include "engine/Core/Memory.h"

#include <string>
#include <string_view>
#include <vector>

namespace JPH {

/// Registry of the engine's serialisable types, by name. The host creates the one
/// instance before it registers the types and deletes it after unregistering them.
/// Not thread-safe: registration happens on one thread, at start-up and shut-down.
class Factory
{
public:
    JPH_OVERRIDE_NEW_DELETE

    /// The registry that type registration fills; null until the host creates it and
    /// after the host deletes it.
    static Factory* sInstance;

    /// Adds a type name; false when the name is already registered.
    bool Register(std::string_view inName);
    /// True when Register has taken this name.
    bool IsRegistered(std::string_view inName) const;
    /// How many type names are registered.
    size_t GetTypeCount() const { return mTypes.size(); }
    /// Forgets every name; unregistering the types calls it.
    void Clear() { mTypes.clear(); }

private:
    std::vector<std::string> mTypes;
};

} // namespace JPH
