#include "world/ContactListener.h"

namespace Quilex::Physics
{

JPH::ValidateResult ContactListener::OnContactValidate(
    const JPH::Body&, const JPH::Body&, JPH::RVec3, const JPH::CollideShapeResult&)
{
    return JPH::ValidateResult::AcceptAllContactsForThisBodyPair;
}

void ContactListener::OnContactAdded(
    const JPH::Body&, const JPH::Body&, const JPH::ContactManifold&, JPH::ContactSettings&)
{
}

void ContactListener::OnContactPersisted(
    const JPH::Body&, const JPH::Body&, const JPH::ContactManifold&, JPH::ContactSettings&)
{
}

void ContactListener::OnContactRemoved(const JPH::SubShapeIDPair&)
{
}

} // namespace Quilex::Physics
