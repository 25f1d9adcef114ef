#pragma once

// Reads a state dump (Bullet's .bullet format) back with Bullet's world importer and
// describes its bodies in engine types, so that tests outside the engine check dumps
// without Bullet's headers.

#include "engine/Math/DVec3.h"
#include "engine/Math/Quat.h"

#include <optional>
#include <string>
#include <vector>

namespace DumpTest {

enum class DumpedShapeType
{
    Box,
    Sphere,
    Other,
};

struct DumpedBody
{
    JPH::DVec3 position;
    JPH::Quat rotation;
    DumpedShapeType shapeType;
    bool isStatic;
};

// The bodies of the dump at path in the importer's order; nothing when it cannot be read.
std::optional<std::vector<DumpedBody>> ReadBulletDump(const std::string& path);

} // namespace DumpTest
