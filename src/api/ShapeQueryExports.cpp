// Shape query exports: mass, sub-shape index and resulting angular velocity.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "shapes/ShapeQueries.h"
#include "shapes/ShapeWrapper.h"

using Quilex::Api::ExportGuard;

// The empty handle is refused along with null, because the next step dereferences the shape
// itself. The result is then 0.
extern "C" QUILEX_EXPORT float ShapeGetMass(ShapeWrapper* shape)
{
    const ExportGuard guard("ShapeGetMass");
    return guard.Run([&] {
        if (!guard.HoldsShape(shape))
            return 0.0f;
        return shape->GetShape()->GetMassProperties().mMass;
    });
}

extern "C" QUILEX_EXPORT uint32_t ShapeGetSubShapeIndex(ShapeWrapper* shape, uint32_t subShapeId)
{
    const ExportGuard guard("ShapeGetSubShapeIndex");
    // The return type is stated because the literal 0 is an int while the lookup gives a uint32_t,
    // and a lambda cannot deduce one type from both.
    return guard.Run([&]() -> uint32_t {
        if (!guard.Present(shape, "shape"))
            return 0;
        // The remainder is required by the lookup but dropped here;
        // ShapeGetSubShapeIndexWithRemainder hands it back.
        JPH::SubShapeID id, remainder;
        id.SetValue(subShapeId);
        return shape->GetSubShapeFromID(id, remainder);
    });
}

extern "C" QUILEX_EXPORT uint32_t ShapeGetSubShapeIndexWithRemainder(
    ShapeWrapper* shape, uint32_t subShapeId, uint32_t* remainder)
{
    const ExportGuard guard("ShapeGetSubShapeIndexWithRemainder");
    return guard.Run([&]() -> uint32_t {
        if (!guard.Present(shape, "shape") || !guard.Present(remainder, "remainder"))
            return 0;
        JPH::SubShapeID id, rest;
        id.SetValue(subShapeId);
        // The host's remainder is both input and output: its value seeds the lookup, so the host
        // must set it beforehand. It is overwritten only after the lookup returns, and an
        // exception leaves it as it was.
        rest.SetValue(*remainder);
        const uint32_t index = shape->GetSubShapeFromID(id, rest);
        *remainder = rest.GetValue();
        return index;
    });
}

// Works from the shape alone, without a body or world. A null or empty handle gives the zero
// vector; torque and deltaTime go to the calculation unchecked.
extern "C" QUILEX_EXPORT JVecF3 ShapeCalculateResultingAngularVelocity(
    ShapeWrapper* shape, JVecF3 torque, float deltaTime)
{
    const ExportGuard guard("ShapeCalculateResultingAngularVelocity");
    return guard.Run([&] {
        if (!guard.HoldsShape(shape))
            return JVecF3{0.0f, 0.0f, 0.0f};
        return Quilex::Physics::ToHost(Quilex::Physics::CalculateResultingAngularVelocity(
            *shape->GetShape(), Quilex::Physics::ToJolt(torque), deltaTime));
    });
}
