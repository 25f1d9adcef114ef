#pragma once

// Private to the engine layer: builds the Bullet side of a shape.

namespace JPH {

class Shape;
struct BulletShapeData;

/// Turns a JPH::Shape into the Bullet collision shape that its bodies use.
class BulletShapeBuilder
{
public:
    /// Fills outData with the shape's principal frame and its Bullet shape in that frame:
    /// nested compounds and decorations flattened into one btCompoundShape whose children
    /// are the leaves, in the order of their sub-shape paths.
    static void sBuild(const Shape& inShape, BulletShapeData& outData);
};

} // namespace JPH
