#pragma once

#include "engine/Core/Reference.h"

#include <string>

namespace JPH {

/// Surface material of a shape. The layer keeps it with the shape and attaches no
/// physical behaviour to it; friction and restitution live on bodies.
class PhysicsMaterial : public RefTarget<PhysicsMaterial>
{
public:
    /// A material named "Default".
    PhysicsMaterial() = default;
    /// A material with a name for logs and debugging.
    explicit PhysicsMaterial(std::string inDebugName) : mDebugName(std::move(inDebugName)) {}
    /// Runs when the last reference is released; derived materials may add data.
    virtual ~PhysicsMaterial();

    /// Name for logs and debugging; carries no behaviour.
    const std::string& GetDebugName() const { return mDebugName; }

    /// The material of shapes that were given none. It lives for the whole program and is
    /// never freed by releasing references to it.
    static const PhysicsMaterial* sDefault();

private:
    std::string mDebugName = "Default";
};

} // namespace JPH
