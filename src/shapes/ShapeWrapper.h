#pragma once

#include "core/RefCounted.h"
#include "engine/Shapes/Shape.h"

namespace Quilex::Physics {

/// The host's handle of one engine shape: reference-counted, living in a 32-byte chunk of
/// its global pool. It holds no shape when creation produced none.
class ShapeWrapper : public RefCountedWithRelease<ShapeWrapper>
{
public:
    /// Bytes of each chunk of the handles' pool; a handle fills one exactly.
    static constexpr int cPoolChunkSize = 32;

    /// Takes over the reference; an empty one gives a handle without shape.
    ShapeWrapper(JPH::RefConst<JPH::Shape>&& shape, ReleaseFunction releaseFunction);
    /// Takes a reference of its own; an empty shape is logged and aborts the process.
    ShapeWrapper(const JPH::RefConst<JPH::Shape>& shape, ReleaseFunction releaseFunction);
    /// Gives back the handle's reference to its shape.
    ~ShapeWrapper() override;

    /// The wrapped shape, shared with the bodies made from it; empty when creation failed.
    const JPH::RefConst<JPH::Shape>& GetShape() const { return shape; }

    /// Top-level sub-shape index of id; writes the remainder only for a compound. Without a
    /// shape logs an error and gives 0.
    uint32_t GetSubShapeFromID(JPH::SubShapeID id, JPH::SubShapeID& remainder) const;

private:
    JPH::RefConst<JPH::Shape> shape;
};

/// The end of every creating shape export: wraps the shape (possibly empty) in a pooled
/// handle that carries one reference for the host.
ShapeWrapper* HandShapeToHost(JPH::RefConst<JPH::Shape>&& shape);

} // namespace Quilex::Physics
