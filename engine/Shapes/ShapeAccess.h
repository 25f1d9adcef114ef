#pragma once

#include "engine/Shapes/BulletShapeData.h"
#include "engine/Shapes/Shape.h"

namespace JPH {

/// The Bullet side of a shape, for the layer's own Bullet code.
struct ShapeAccess
{
    /// The Bullet shape to put on a btRigidBody, expressed in the shape's principal frame:
    /// origin at GetCenterOfMass(), axes the principal axes of the inertia. Owned by the
    /// shape; lives as long as the shape.
    static btCollisionShape* BodyShapeOf(const Shape& inShape) { return inShape.GetBulletData().mBodyShape; }
};

} // namespace JPH
