#include "engine/Core/RegisterTypes.h"

#include "engine/Core/Factory.h"
#include "engine/Core/Trace.h"

#include <LinearMath/btScalar.h>

#include <cstdlib>

namespace JPH {

namespace {

// The shape and scene types the engine writes into and reads from state dumps.
constexpr const char* cEngineTypes[] = {"BoxShape", "SphereShape", "CylinderShape", "CapsuleShape", "ConvexHullShape",
    "ScaledShape", "StaticCompoundShape", "MutableCompoundShape", "MeshShape", "PhysicsScene"};

#ifdef BT_USE_DOUBLE_PRECISION
constexpr bool cDoublePrecision = true;
#else
constexpr bool cDoublePrecision = false;
#endif

} // namespace

bool IsBuildCompatible(int inLinkedVersion, int inHeaderVersion, size_t inScalarSize, bool inDoublePrecision)
{
    if (inLinkedVersion != inHeaderVersion)
    {
        Trace("Version mismatch: built against Bullet %d but running on Bullet %d", inHeaderVersion, inLinkedVersion);
        return false;
    }
    // Both tests must pass: a 4-byte btScalar fails on its size, and a false flag fails even when
    // the size is 8.
    if (inScalarSize != sizeof(double) || !inDoublePrecision)
    {
        Trace("Precision mismatch: the engine needs Bullet's double-precision build (BT_USE_DOUBLE_PRECISION)");
        return false;
    }
    return true;
}

void RegisterTypes()
{
    // btGetVersion() answers from the linked library while BT_BULLET_VERSION is fixed at compile
    // time, so a difference shows up here before any type is registered.
    if (!IsBuildCompatible(btGetVersion(), BT_BULLET_VERSION, sizeof(btScalar), cDoublePrecision))
        std::abort();
    if (Factory::sInstance == nullptr)
    {
        Trace("RegisterTypes: no factory has been created");
        return;
    }
    for (const char* type : cEngineTypes)
        Factory::sInstance->Register(type);
}

void UnregisterTypes()
{
    if (Factory::sInstance != nullptr)
        Factory::sInstance->Clear();
}

} // namespace JPH
