// Body control exports: every step pushes the body and turns it toward a target rotation.
#include "api/ExportGuard.h"
#include "core/Conversions.h"
#include "core/Logger.h"
#include "world/PhysicalWorld.h"

using Quilex::Api::ExportGuard;
using Quilex::Physics::ToJolt;

extern "C" QUILEX_EXPORT void SetBodyControl(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 movement, JQuat targetRotation, float rotationRate)
{
    const ExportGuard guard("SetBodyControl");
    guard.Run([&] {
        if (world == nullptr || body == nullptr)
        {
            Quilex::Logger::Get().Log("Invalid call to physics body applying control", Quilex::LogLevel::Error);
            return;
        }
        if (guard.Finite(movement, "movement") && guard.Rotation(targetRotation, "target rotation") &&
            guard.Rate(rotationRate, "rotation rate"))
            world->SetBodyControl(*body, ToJolt(movement), ToJolt(targetRotation), rotationRate);
    });
}

// Null handles leave nothing to switch off and are ignored without a message.
extern "C" QUILEX_EXPORT void DisableBodyControl(PhysicalWorld* world, PhysicsBody* body)
{
    const ExportGuard guard("DisableBodyControl");
    guard.Run([&] {
        if (world != nullptr && body != nullptr)
            world->DisableBodyControl(*body);
    });
}
