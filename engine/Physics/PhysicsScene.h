#pragma once

#include "engine/Core/Memory.h"
#include "engine/Core/Reference.h"

#include <vector>

namespace JPH {

class PhysicsSystem;
class StreamOut;

/// A snapshot of a physics system's bodies, shapes and constraints that can be written
/// out. The state format is Bullet's binary serialisation format (as written by
/// btDefaultSerializer), readable with Bullet's world importer.
class PhysicsScene : public RefTarget<PhysicsScene>
{
public:
    /// Allocated through the engine's memory hooks.
    JPH_OVERRIDE_NEW_DELETE

    /// An empty snapshot; FromPhysicsSystem fills it.
    PhysicsScene() = default;
    /// Runs when the last reference is released.
    ~PhysicsScene();

    /// Takes the state of every body in inSystem's table (added or not) and of its constraints.
    /// It takes every body lock and the world lock while it copies: do not call it while
    /// holding a body lock.
    void FromPhysicsSystem(const PhysicsSystem* inSystem);

    /// Writes the snapshot. Shapes are always included in Bullet's format (inSaveShapes is
    /// accepted for the interface's sake); the engine has no group filters to save.
    void SaveBinaryState(StreamOut& inStream, bool inSaveShapes, bool inSaveGroupFilter) const;

private:
    /// The serialised bytes, made by FromPhysicsSystem.
    std::vector<unsigned char> mState;
};

} // namespace JPH
