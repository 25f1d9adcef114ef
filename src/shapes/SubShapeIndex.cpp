/*
 * Peels one compound level off a Jolt sub-shape id, giving the index at that level and the id left
 * over for the levels below.
 */
#include "shapes/SubShapeIndex.h"

#include "engine/Shapes/CompoundShape.h"

#include <bit>

namespace Quilex::Physics {

namespace {

uint32_t BitsOfLevel(uint32_t subShapeCount)
{
    return subShapeCount <= 1 ? 0 : 32 - uint32_t(std::countl_zero(subShapeCount - 1));
}

} // namespace

uint32_t ResolveSubShapeId(const JPH::Shape& shape, JPH::SubShapeID id, JPH::SubShapeID& remainder)
{
    if (shape.GetType() != JPH::EShapeType::Compound)
        return 0;

    const uint32_t bits = BitsOfLevel(static_cast<const JPH::CompoundShape&>(shape).GetNumSubShapes());
    const uint64_t value = id.GetValue();
    // With 5 sub-shapes bits is 3, so id 0xFFFFFFFA gives index 2 and remainder 0xFFFFFFFF. The
    // 64-bit type keeps the shift by 32 defined when bits is 0.
    const uint64_t fill = uint64_t(0xFFFFFFFFu) << (32 - bits);
    remainder.SetValue(uint32_t((value >> bits) | fill));
    return uint32_t(value & ((uint64_t(1) << bits) - 1));
}

uint32_t ResolveTopLevelSubShapeId(const JPH::Shape* shape, JPH::SubShapeID id)
{
    if (shape == nullptr)
        return 0;
    JPH::SubShapeID remainder;
    return ResolveSubShapeId(*shape, id, remainder);
}

} // namespace Quilex::Physics
