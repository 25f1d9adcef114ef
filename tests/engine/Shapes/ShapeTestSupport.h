#pragma once

// Shared pieces of the shape tests: building a shape from settings, and placing a shape the
// way the module places one, as a compound of one sub-shape.

#include "engine/Shapes/StaticCompoundShape.h"

#include <gtest/gtest.h>

namespace ShapeTest {

// The shape the settings build; a failed build fails the test and gives null.
inline JPH::Ref<JPH::Shape> CreateOrFail(const JPH::ShapeSettings& inSettings)
{
    const JPH::Shape::ShapeResult result = inSettings.Create();
    EXPECT_TRUE(result.IsValid()) << (result.HasError() ? result.GetError() : "empty");
    return result.IsValid() ? result.Get() : nullptr;
}

// inShape at inPosition and inRotation: a static compound whose one sub-shape is inShape.
inline JPH::Ref<JPH::Shape> PlacedAsCompoundOfOne(JPH::Vec3 inPosition, JPH::Quat inRotation, const JPH::Shape* inShape)
{
    JPH::StaticCompoundShapeSettings settings;
    settings.AddShape(inPosition, inRotation, inShape);
    return CreateOrFail(settings);
}

} // namespace ShapeTest
