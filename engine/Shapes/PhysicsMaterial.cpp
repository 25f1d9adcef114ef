#include "engine/Shapes/PhysicsMaterial.h"

namespace JPH {

PhysicsMaterial::~PhysicsMaterial() = default;

const PhysicsMaterial* PhysicsMaterial::sDefault()
{
    // Embedded: references to it never destroy it.
    static const PhysicsMaterial* const material = [] {
        static PhysicsMaterial instance;
        instance.SetEmbedded();
        return &instance;
    }();
    return material;
}

} // namespace JPH
