/*
 * Keeps the material reference as given, null included, and substitutes
 * PhysicsMaterial::sDefault() only when the material is asked for.
 */
#include "engine/Shapes/ConvexShape.h"

#include "engine/Shapes/PhysicsMaterial.h"

namespace JPH {

ConvexShape::ConvexShape(EShapeSubType inSubType, const PhysicsMaterial* inMaterial)
    : Shape(EShapeType::Convex, inSubType), mMaterial(inMaterial)
{
}

ConvexShape::~ConvexShape() = default;

const PhysicsMaterial* ConvexShape::GetMaterial() const
{
    return mMaterial != nullptr ? mMaterial.GetPtr() : PhysicsMaterial::sDefault();
}

} // namespace JPH
