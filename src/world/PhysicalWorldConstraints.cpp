#include "core/Logger.h"
#include "world/PhysicalWorld.h"
#include "world/TrackedConstraint.h"

namespace Quilex::Physics
{

void PhysicalWorld::DestroyConstraint(TrackedConstraint& constraint)
{
    if (constraint.containedInWorld != this)
    {
        Logger::Get().Log("Constraint tried to be destroyed by world it is not in", LogLevel::Error);
        return;
    }

    physicsSystem->RemoveConstraint(constraint.constraint.GetPtr());
    constraint.containedInWorld = nullptr;

    // The bodies' entries may be the holder's last references.
    const boost::intrusive_ptr<TrackedConstraint> keepAlive(&constraint);
    constraint.DetachFromBodies();
}

} // namespace Quilex::Physics
