#pragma once

#include "engine/Core/Memory.h"

#include <string>
#include <string_view>
#include <vector>

namespace JPH {

// Registry of the engine's serialisable types, by name. The host creates the one
// instance before it registers the types and deletes it after unregistering them.
class Factory
{
public:
    JPH_OVERRIDE_NEW_DELETE

    static Factory* sInstance;

    // False when the name is already registered.
    bool Register(std::string_view inName);
    bool IsRegistered(std::string_view inName) const;
    size_t GetTypeCount() const { return mTypes.size(); }
    void Clear() { mTypes.clear(); }

private:
    std::vector<std::string> mTypes;
};

} // namespace JPH
