/*
 * Gives access to bodies by ID: each call that takes an ID resolves it through the lock interface
 * set in Init and does nothing, or returns a default, when that lock fails. Calls that change the
 * world take the body lock first and mWorldMutex second; keeping that order everywhere prevents
 * deadlocks between them. A body is allocated by CreateBody, enters the world through AddBody, and
 * leaves it through RemoveBody or DestroyBody. Setters write the body first, then bring the
 * world's view of it up to date, and wake it last if asked.
 */
#include "engine/Physics/BodyInterface.h"

#include "engine/Body/Body.h"
#include "engine/Body/BodyAccess.h"
#include "engine/Body/BodyCreationSettings.h"
#include "engine/Body/BodyLock.h"
#include "engine/Collision/BroadPhaseLayerInterface.h"
#include "engine/Physics/BulletWorld.h"
#include "engine/Physics/PhysicsSystem.h"

namespace JPH {

namespace {

// Static bodies and bodies outside the world are never woken; both ActivateBody and
// ActivateIfAsked rely on this test.
bool CanWake(const Body& inBody) { return inBody.IsInBroadPhase() && !inBody.IsStatic(); }

} // namespace

// Must run before any other method, since they use both pointers without a null check. Only the
// addresses are kept, so both objects must outlive their use here.
void BodyInterface::Init(PhysicsSystem& inPhysicsSystem, const BodyLockInterface& inBodyLockInterface)
{
    mPhysicsSystem = &inPhysicsSystem;
    mBodyLockInterface = &inBodyLockInterface;
}

// The new body is not in the world until AddBody is called. Settings without a shape give null,
// before anything is allocated.
Body* BodyInterface::CreateBody(const BodyCreationSettings& inSettings)
{
    if (inSettings.GetShape() == nullptr)
        return nullptr;
    const BroadPhaseLayer layer =
        mPhysicsSystem->mBroadPhaseLayerInterface->GetBroadPhaseLayer(inSettings.mObjectLayer);
    return mPhysicsSystem->mBodyManager.AllocateBody(inSettings, layer);
}

void BodyInterface::DestroyBody(const BodyID& inBodyID)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded())
        return;
    Body& body = lock.GetBody();
    // A body that is still added leaves the world before it is freed; one that was never added
    // goes straight to FreeBody.
    if (body.IsInBroadPhase())
    {
        std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
        RemoveFromWorld(body);
        mPhysicsSystem->ReportActivationChange(body);
    }
    // Freed under the body's lock, so that no reader still holds it.
    mPhysicsSystem->mBodyManager.FreeBody(inBodyID);
}

void BodyInterface::AddBody(const BodyID& inBodyID, EActivation inActivationMode)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || lock.GetBody().IsInBroadPhase())
        return;
    Body& body = lock.GetBody();
    std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
    // Without a world the body stays unadded, and IsAdded continues to report false.
    if (mPhysicsSystem->mWorld == nullptr)
        return;
    mPhysicsSystem->mWorld->AddBody(body, inActivationMode == EActivation::Activate);
    mPhysicsSystem->ReportActivationChange(body);
}

void BodyInterface::RemoveBody(const BodyID& inBodyID)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || !lock.GetBody().IsInBroadPhase())
        return;
    Body& body = lock.GetBody();
    std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
    RemoveFromWorld(body);
    mPhysicsSystem->ReportActivationChange(body);
}

bool BodyInterface::IsAdded(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.SucceededAndIsInBroadPhase();
}

BodyID BodyInterface::CreateAndAddBody(const BodyCreationSettings& inSettings, EActivation inActivationMode)
{
    Body* body = CreateBody(inSettings);
    if (body == nullptr)
        return BodyID();
    // From here on the body is reached by ID only, because AddBody looks it up again under its own
    // lock. The ID is returned even if AddBody left the body out of the world, so a valid ID does
    // not prove that it was added.
    const BodyID id = body->GetID();
    AddBody(id, inActivationMode);
    return id;
}

void BodyInterface::ActivateBody(const BodyID& inBodyID)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || !CanWake(lock.GetBody()))
        return;
    Body& body = lock.GetBody();
    // The argument forces activation: without it Bullet ignores the call for kinematic objects,
    // which CanWake lets through.
    BodyAccess::RigidBodyOf(body).activate(true);
    mPhysicsSystem->ReportActivationChange(body);
}

bool BodyInterface::IsActive(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() && lock.GetBody().IsActive();
}

// Expects the caller to hold the body's write lock already, and so takes none itself.
void BodyInterface::ActivateIfAsked(Body& ioBody, EActivation inActivationMode) const
{
    if (inActivationMode != EActivation::Activate || !CanWake(ioBody))
        return;
    BodyAccess::RigidBodyOf(ioBody).activate(true);
    mPhysicsSystem->ReportActivationChange(ioBody);
}

// The caller must hold mWorldMutex. With no world left, only the body's flag is cleared, so that
// IsAdded still turns false and a later AddBody is not refused.
void BodyInterface::RemoveFromWorld(Body& ioBody) const
{
    if (mPhysicsSystem->mWorld != nullptr)
        mPhysicsSystem->mWorld->RemoveBody(ioBody);
    else
        BodyAccess::SetInBroadPhase(ioBody, false);
}

// Takes mWorldMutex itself, unlike RemoveFromWorld, so callers must hold only the body lock.
void BodyInterface::UpdateBounds(Body& ioBody) const
{
    std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
    if (mPhysicsSystem->mWorld != nullptr)
        mPhysicsSystem->mWorld->UpdateBodyBounds(ioBody);
}

void BodyInterface::SetPosition(const BodyID& inBodyID, RVec3 inPosition, EActivation inActivationMode)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded())
        return;
    Body& body = lock.GetBody();
    BodyAccess::SetPosition(body, inPosition);
    UpdateBounds(body);
    ActivateIfAsked(body, inActivationMode);
}

RVec3 BodyInterface::GetPosition(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    // A failed lock gives the origin, which a caller cannot tell from a body that really is there.
    return lock.Succeeded() ? lock.GetBody().GetPosition() : RVec3::sZero();
}

Quat BodyInterface::GetRotation(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() ? lock.GetBody().GetRotation() : Quat::sIdentity();
}

void BodyInterface::SetPositionAndRotation(
    const BodyID& inBodyID, RVec3 inPosition, Quat inRotation, EActivation inActivationMode)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded())
        return;
    Body& body = lock.GetBody();
    BodyAccess::SetTransform(body, inPosition, inRotation);
    UpdateBounds(body);
    ActivateIfAsked(body, inActivationMode);
}

void BodyInterface::SetPositionAndRotationWhenChanged(
    const BodyID& inBodyID, RVec3 inPosition, Quat inRotation, EActivation inActivationMode)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded())
        return;
    Body& body = lock.GetBody();
    // An unchanged pose returns before the wake-up too, so a sleeping body stays asleep even with
    // EActivation::Activate. Rotations are compared by component, so -q counts as a change from q
    // although it is the same rotation.
    if (body.GetPosition().IsClose(inPosition) && body.GetRotation().IsClose(inRotation))
        return;
    BodyAccess::SetTransform(body, inPosition, inRotation);
    UpdateBounds(body);
    ActivateIfAsked(body, inActivationMode);
}

void BodyInterface::SetShape(
    const BodyID& inBodyID, const Shape* inShape, bool inUpdateMassProperties, EActivation inActivationMode) const
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || inShape == nullptr || lock.GetBody().GetShape() == inShape)
        return;
    Body& body = lock.GetBody();
    {
        // The inner scope releases mWorldMutex before the wake-up step, as in the position
        // setters.
        std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
        if (mPhysicsSystem->mWorld != nullptr)
            mPhysicsSystem->mWorld->ReplaceShape(body, inShape, inUpdateMassProperties);
    }
    ActivateIfAsked(body, inActivationMode);
}

Vec3 BodyInterface::GetLinearVelocity(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() ? lock.GetBody().GetLinearVelocity() : Vec3::sZero();
}

Vec3 BodyInterface::GetAngularVelocity(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() ? lock.GetBody().GetAngularVelocity() : Vec3::sZero();
}

void BodyInterface::AddImpulse(const BodyID& inBodyID, Vec3 inImpulse)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || lock.GetBody().IsStatic())
        return;
    lock.GetBody().AddImpulse(inImpulse);
    // A body outside the world is still handed the impulse but is not woken, because CanWake
    // rejects it.
    ActivateIfAsked(lock.GetBody(), EActivation::Activate);
}

EMotionType BodyInterface::GetMotionType(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    // Static is also the answer for an ID that cannot be locked.
    return lock.Succeeded() ? lock.GetBody().GetMotionType() : EMotionType::Static;
}

ObjectLayer BodyInterface::GetObjectLayer(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() ? lock.GetBody().GetObjectLayer() : cObjectLayerInvalid;
}

void BodyInterface::SetObjectLayer(const BodyID& inBodyID, ObjectLayer inLayer)
{
    BodyLockWrite lock(*mBodyLockInterface, inBodyID);
    if (!lock.Succeeded() || lock.GetBody().GetObjectLayer() == inLayer)
        return;
    Body& body = lock.GetBody();
    // The new layers must be stored before RefreshBody, or the pairs would be found again with the
    // old ones.
    BodyAccess::SetLayers(body, inLayer, mPhysicsSystem->mBroadPhaseLayerInterface->GetBroadPhaseLayer(inLayer));
    // The layer tables are asked only for new pairs: the body's pairs are found again.
    std::lock_guard worldLock(mPhysicsSystem->mWorldMutex);
    if (mPhysicsSystem->mWorld != nullptr)
        mPhysicsSystem->mWorld->RefreshBody(body);
}

uint64 BodyInterface::GetUserData(const BodyID& inBodyID) const
{
    BodyLockRead lock(*mBodyLockInterface, inBodyID);
    return lock.Succeeded() ? lock.GetBody().GetUserData() : 0;
}

} // namespace JPH
