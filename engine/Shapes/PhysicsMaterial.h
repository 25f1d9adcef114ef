#pragma once

#include "engine/Core/Reference.h"

#include <string>

namespace JPH {

// Surface material of a shape. The layer keeps it with the shape and attaches no
// physical behaviour to it; friction and restitution live on bodies.
class PhysicsMaterial : public RefTarget<PhysicsMaterial>
{
public:
    PhysicsMaterial() = default;
    explicit PhysicsMaterial(std::string inDebugName) : mDebugName(std::move(inDebugName)) {}
    virtual ~PhysicsMaterial();

    const std::string& GetDebugName() const { return mDebugName; }

    // The material of shapes that were given none.
    static const PhysicsMaterial* sDefault();

private:
    std::string mDebugName = "Default";
};

} // namespace JPH
