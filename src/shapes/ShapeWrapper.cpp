/*
 * Wraps engine shapes in the reference-counted handles that the host holds, and resolves sub-shape
 * ids through them. The two constructors treat an empty shape differently: the moving one accepts
 * it, so a failed build can still reach the host as a handle, while the copying one ends the
 * process.
 */
#include "shapes/ShapeWrapper.h"

#include "core/Logger.h"
#include "core/ReleaseWithGlobalPool.h"
#include "shapes/SubShapeIndex.h"

#include <cstdlib>

namespace Quilex::Physics {

// Adding a field or changing the base class can alter the size; cPoolChunkSize must then change
// with it.
static_assert(sizeof(ShapeWrapper) == ShapeWrapper::cPoolChunkSize, "a shape handle fills one pool chunk");

ShapeWrapper::ShapeWrapper(JPH::RefConst<JPH::Shape>&& shape, ReleaseFunction releaseFunction)
    : RefCountedWithRelease(releaseFunction), shape(std::move(shape))
{
}

ShapeWrapper::ShapeWrapper(const JPH::RefConst<JPH::Shape>& shape, ReleaseFunction releaseFunction)
    : RefCountedWithRelease(releaseFunction), shape(shape)
{
    if (shape == nullptr)
    {
        Logger::Get().LogError("Cannot create a shape where the Jolt shape failed to be created");
        std::abort();
    }
}

ShapeWrapper::~ShapeWrapper() = default;

uint32_t ShapeWrapper::GetSubShapeFromID(JPH::SubShapeID id, JPH::SubShapeID& remainder) const
{
    // The remainder is left untouched here, and 0 is also a valid index, so the log entry is the
    // only sign of failure.
    if (shape == nullptr)
    {
        Logger::Get().Log("Cannot get sub-shape from shape wrapper with no shape", LogLevel::Error);
        return 0;
    }
    return ResolveSubShapeId(*shape, id, remainder);
}

ShapeWrapper* HandShapeToHost(JPH::RefConst<JPH::Shape>&& shape)
{
    // The creator's reference goes to the host with the raw pointer.
    return CreateInGlobalPool<ShapeWrapper, ShapeWrapper::cPoolChunkSize>(std::move(shape)).detach();
}

} // namespace Quilex::Physics
