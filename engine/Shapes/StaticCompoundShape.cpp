#include "engine/Shapes/StaticCompoundShape.h"

#include "engine/Shapes/RotatedTranslatedShape.h"

namespace JPH {

StaticCompoundShapeSettings::ShapeResult StaticCompoundShapeSettings::Create() const
{
    ShapeResult result;
    CompoundShape::SubShapes subShapes;
    if (!BuildSubShapes(subShapes, result))
        return result;

    if (subShapes.size() == 1)
    {
        const CompoundShape::SubShape& only = subShapes.front();
        if (only.mPosition == Vec3::sZero() && only.mRotation == Quat::sIdentity())
            result.Set(Ref<Shape>(const_cast<Shape*>(only.mShape.GetPtr())));
        else
            result.Set(Ref<Shape>(new RotatedTranslatedShape(only.mPosition, only.mRotation, only.mShape)));
        return result;
    }

    Ref<Shape> shape = new StaticCompoundShape(std::move(subShapes));
    shape->SetUserData(mUserData);
    result.Set(std::move(shape));
    return result;
}

StaticCompoundShapeSettings::ShapeResult StaticCompoundShapeSettings::Create(TempAllocator&) const { return Create(); }

StaticCompoundShape::StaticCompoundShape(SubShapes inSubShapes)
    : CompoundShape(EShapeSubType::StaticCompound, std::move(inSubShapes))
{
}

} // namespace JPH
