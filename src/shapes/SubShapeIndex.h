#pragma once

#include "engine/Shapes/Shape.h"

#include <cstdint>

namespace Quilex::Physics {

// The sub-shape index convention. For a compound of n sub-shapes, b is the number of bits
// needed to hold n - 1 (0 for n = 1); the top-level index is the low b bits of the id and
// the remainder is the id moved down by b bits with its top b bits set to 1. The index is
// not compared with n. Any shape that is not a compound (decorated ones included) has
// index 0.

/// Top-level index of id in shape; writes remainder only when shape is a compound.
uint32_t ResolveSubShapeId(const JPH::Shape& shape, JPH::SubShapeID id, JPH::SubShapeID& remainder);

/// Top-level index of id in a body's shape, for collision records; a null shape gives 0.
uint32_t ResolveTopLevelSubShapeId(const JPH::Shape* shape, JPH::SubShapeID id);

} // namespace Quilex::Physics
