/*
 * Keeps the type names in a plain list searched from the front, so each registration first scans
 * the names already held.
 */
#include "engine/Core/Factory.h"

#include <algorithm>

namespace JPH {

Factory* Factory::sInstance = nullptr;

bool Factory::Register(std::string_view inName)
{
    if (IsRegistered(inName))
        return false;
    mTypes.emplace_back(inName);
    return true;
}

bool Factory::IsRegistered(std::string_view inName) const
{
    return std::find(mTypes.begin(), mTypes.end(), inName) != mTypes.end();
}

} // namespace JPH
