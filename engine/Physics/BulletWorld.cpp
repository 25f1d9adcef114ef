#include "engine/Physics/BulletWorld.h"

#include "engine/Body/Body.h"
#include "engine/Body/BodyAccess.h"
#include "engine/Bullet/BulletAllocator.h"
#include "engine/Bullet/Conversions.h"
#include "engine/Core/PhaseRunner.h"
#include "engine/Physics/PhysicsSystem.h"
#include "engine/Physics/TrackedManifold.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btSerializer.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace JPH {

namespace {

// Fewest bodies worth a job of their own in the per-body phases, for about 50 us of work a
// job: a velocity takes about 15 ns, a move with its bounds and sleep timer about 250 ns.
constexpr size_t cMinBodiesPerVelocityJob = 4096;
constexpr size_t cMinBodiesPerMoveJob = 256;

// Fewest manifolds worth a job of their own when counting the touching ones.
constexpr size_t cMinManifoldsPerJob = 2048;

// Combined friction is the geometric mean, combined restitution the larger value.
btScalar CombineFriction(const btCollisionObject* inBody0, const btCollisionObject* inBody1)
{
    return btSqrt(inBody0->getFriction() * inBody1->getFriction());
}

btScalar CombineRestitution(const btCollisionObject* inBody0, const btCollisionObject* inBody1)
{
    return btMax(inBody0->getRestitution(), inBody1->getRestitution());
}

void InstallCombineRules()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        gCalculateCombinedFrictionCallback = CombineFriction;
        gCalculateCombinedRestitutionCallback = CombineRestitution;
    });
}

Body& BodyOf(const btCollisionObject* inObject) { return *static_cast<Body*>(inObject->getUserPointer()); }

// Takes a body out of the world, applies inChange and puts it back with its sleep state:
// its pairs, algorithms and contacts are dropped and the broad phase finds its pairs anew.
template <class Change>
void Reinsert(btDiscreteDynamicsWorld& ioWorld, btRigidBody& ioRigidBody, const Change& inChange)
{
    const int state = ioRigidBody.getActivationState();
    const btScalar sleepTime = ioRigidBody.getDeactivationTime();
    ioWorld.removeRigidBody(&ioRigidBody);
    inChange();
    ioWorld.addRigidBody(&ioRigidBody);
    ioRigidBody.forceActivationState(state);
    ioRigidBody.setDeactivationTime(sleepTime);
}

// Bullet's pools are allocated and touched up front; beyond them it falls back to the heap,
// so they are sized for a typical load rather than for the limits.
constexpr uint32_t cMaxPoolSize = 4096;

btDefaultCollisionConstructionInfo ConstructionInfo(uint32_t inMaxBodyPairs)
{
    btDefaultCollisionConstructionInfo info;
    // The contact dispatcher keeps its manifolds in a pool of its own.
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = int(std::min(inMaxBodyPairs, cMaxPoolSize));
    return info;
}

} // namespace

BulletWorldParts::BulletWorldParts(uint32_t inMaxBodyPairs, uint32_t inMaxContactConstraints,
    const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
    const ObjectLayerPairFilter& inObjectLayerPairFilter)
    : mConfiguration(std::make_unique<btDefaultCollisionConfiguration>(ConstructionInfo(std::max(inMaxBodyPairs, 1u)))),
      mDispatcher(std::make_unique<ContactDispatcher>(
          mConfiguration.get(), int(std::clamp(inMaxContactConstraints, 1u, cMaxPoolSize)))),
      mBroadphase(std::make_unique<btDbvtBroadphase>()),
      mSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      mLayerFilter(inObjectVsBroadPhaseLayerFilter, inObjectLayerPairFilter)
{
}

BulletWorld::BulletWorld(const PhysicsSystem& inSystem, const BodyManager& inBodyManager, uint32_t inMaxBodyPairs,
    uint32_t inMaxContactConstraints, const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
    const ObjectLayerPairFilter& inObjectLayerPairFilter)
    : BulletWorldParts(
          inMaxBodyPairs, inMaxContactConstraints, inObjectVsBroadPhaseLayerFilter, inObjectLayerPairFilter),
      BulletDynamicsWorld(BulletWorldParts::mDispatcher.get(), BulletWorldParts::mBroadphase.get(),
          BulletWorldParts::mSolver.get(), BulletWorldParts::mConfiguration.get()),
      mSystem(inSystem), mBodyManager(inBodyManager)
{
    InstallCombineRules();
    BulletAllocator::Install();
    // Islands come from contacts rather than from overlapping bounds.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &mIslandManager;
    m_ownsIslandManager = false;
    getPairCache()->setOverlapFilterCallback(&mLayerFilter);
    getPairCache()->setInternalGhostPairCallback(&mContactEvents);
    // Bodies that rest keep their bounds; moves made by the host update them explicitly.
    setForceUpdateAllAabbs(false);
    getDispatchInfo().m_useContinuous = false;
}

BulletWorld::~BulletWorld()
{
    // Take every body out while the dispatcher and broad phase still exist.
    for (int i = getNumCollisionObjects() - 1; i >= 0; --i)
    {
        btCollisionObject* object = getCollisionObjectArray()[i];
        if (btRigidBody* rigidBody = btRigidBody::upcast(object))
            removeRigidBody(rigidBody);
        else
            removeCollisionObject(object);
    }
    getPairCache()->setInternalGhostPairCallback(nullptr);
}

void BulletWorld::AddBody(Body& ioBody, bool inActivate)
{
    btRigidBody& rigidBody = BodyAccess::RigidBodyOf(ioBody);
    addRigidBody(&rigidBody);
    BodyAccess::SetInBroadPhase(ioBody, true);
    if (ioBody.IsStatic())
        return;
    rigidBody.forceActivationState(inActivate ? ACTIVE_TAG : ISLAND_SLEEPING);
    rigidBody.setDeactivationTime(0);
}

void BulletWorld::RemoveBody(Body& ioBody)
{
    removeRigidBody(&BodyAccess::RigidBodyOf(ioBody));
    BodyAccess::SetInBroadPhase(ioBody, false);
}

void BulletWorld::RefreshBody(Body& ioBody)
{
    if (ioBody.IsInBroadPhase())
        Reinsert(*this, BodyAccess::RigidBodyOf(ioBody), [] {});
}

void BulletWorld::ReplaceShape(Body& ioBody, const Shape* inShape, bool inUpdateMassProperties)
{
    const auto change = [&] { BodyAccess::SetShape(ioBody, inShape, inUpdateMassProperties); };
    // Bullet's pair algorithms depend on the shapes: the body leaves the world meanwhile.
    if (ioBody.IsInBroadPhase())
        Reinsert(*this, BodyAccess::RigidBodyOf(ioBody), change);
    else
        change();
}

void BulletWorld::UpdateBodyBounds(Body& ioBody)
{
    if (ioBody.IsInBroadPhase())
        updateSingleAabb(&BodyAccess::RigidBodyOf(ioBody));
}

void BulletWorld::OptimizeBroadPhase() { BulletWorldParts::mBroadphase->optimize(); }

void BulletWorld::Serialize(const std::vector<const Body*>& inBodies, std::vector<unsigned char>& outState)
{
    // The file tells the system's gravity (bodies get theirs from the step, not from Bullet).
    btDiscreteDynamicsWorld::setGravity(ToBullet(mSystem.GetGravity()));
    btDefaultSerializer defaultSerializer;
    btSerializer& serializer = defaultSerializer;
    serializer.startSerialization();
    serializeDynamicsWorldInfo(&serializer);
    for (const Body* body : inBodies)
    {
        btCollisionShape* shape = BodyAccess::RigidBodyOf(*body).getCollisionShape();
        if (serializer.findPointer(shape) == nullptr)
            shape->serializeSingleShape(&serializer);
    }
    for (const Body* body : inBodies)
        BodyAccess::RigidBodyOf(*body).serializeSingleObject(&serializer);
    for (int i = 0; i < m_constraints.size(); ++i)
    {
        btTypedConstraint* constraint = m_constraints[i];
        btChunk* chunk = serializer.allocate(size_t(constraint->calculateSerializeBufferSize()), 1);
        const char* structType = constraint->serialize(chunk->m_oldPtr, &serializer);
        serializer.finalizeChunk(chunk, structType, BT_CONSTRAINT_CODE, constraint);
    }
    serializer.finishSerialization();
    const unsigned char* begin = serializer.getBufferPointer();
    outState.assign(begin, begin + serializer.getCurrentBufferSize());
}

template <class Function>
void BulletWorld::ForEachMovingBody(
    PhaseRunner& ioRunner, const char* inName, size_t inMinPerJob, const Function& inFunction)
{
    ioRunner.ForEachRange(
        inName, size_t(m_nonStaticRigidBodies.size()), inMinPerJob, [this, &inFunction](size_t inBegin, size_t inEnd) {
            for (size_t i = inBegin; i < inEnd; ++i)
                inFunction(*m_nonStaticRigidBodies[int(i)]);
        });
}

void BulletWorld::BeginStep(float inDeltaTime, Vec3 inGravity, PhaseRunner& ioRunner)
{
    btDispatcherInfo& dispatchInfo = getDispatchInfo();
    dispatchInfo.m_timeStep = inDeltaTime;
    dispatchInfo.m_stepCount = 0;
    dispatchInfo.m_debugDraw = nullptr;
    ForEachMovingBody(
        ioRunner, "IntegrateVelocities", cMinBodiesPerVelocityJob, [inDeltaTime, inGravity](btRigidBody& ioRigidBody) {
            Body& body = BodyOf(&ioRigidBody);
            if (body.IsDynamic() && ioRigidBody.isActive())
                IntegrateVelocity(body, inDeltaTime, inGravity);
        });
}

bool BulletWorld::IsResting() const
{
    // A moved bounding box may have ended pairs that the broad phase is still to drop.
    if (mContactEvents.HasDroppedPairs() || BulletWorldParts::mBroadphase->m_needcleanup)
        return false;
    // Static bodies never count as active.
    for (int i = 0; i < m_collisionObjects.size(); ++i)
    {
        const btCollisionObject* object = m_collisionObjects[i];
        if (object->isActive() || ContactDispatcher::DetectsRestingBodies(object))
            return false;
    }
    return true;
}

void BulletWorld::IntegrateVelocity(Body& ioBody, float inDeltaTime, Vec3 inGravity)
{
    MotionProperties& motion = *ioBody.GetMotionProperties();
    Vec3 linear = motion.GetLinearVelocity() + inDeltaTime * motion.GetGravityFactor() * inGravity;
    Vec3 angular = motion.GetAngularVelocity();
    // Damping: dv/dt = -c v, to first order over one step.
    linear *= std::max(0.0f, 1.0f - motion.GetLinearDamping() * inDeltaTime);
    angular *= std::max(0.0f, 1.0f - motion.GetAngularDamping() * inDeltaTime);
    motion.SetLinearVelocityClamped(linear);
    motion.SetAngularVelocityClamped(angular);
}

bool BulletWorld::FindPairs(uint32_t inMaxBodyPairs, PhaseRunner& ioRunner)
{
    // The pairs are current: the previous step found those of the bodies it moved, the host's
    // moves find theirs at once. Bullet's broad phase only tidies up here: it rebalances its
    // trees and drops pairs whose bounds parted.
    computeOverlappingPairs();
    return BulletWorldParts::mDispatcher->PreparePairs(*getPairCache(), inMaxBodyPairs, ioRunner);
}

void BulletWorld::ProcessPairs(size_t inBegin, size_t inEnd, NarrowPhaseContext& ioContext)
{
    ContactDispatcher& dispatcher = *BulletWorldParts::mDispatcher;
    ContactListener* listener = mSystem.GetContactListener();
    for (size_t i = inBegin; i < inEnd; ++i)
    {
        btBroadphasePair& pair = dispatcher.GetPreparedPair(i);
        dispatcher.ProcessPair(pair, getDispatchInfo(), ioContext.mManifolds);
        Body& body0 = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        Body& body1 = BodyOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        mContactEvents.OnPairProcessed(listener, body0, body1, ioContext);
    }
}

bool BulletWorld::FinishCollision(
    std::vector<NarrowPhaseContext>& ioContexts, uint32_t inMaxContactConstraints, PhaseRunner& ioRunner)
{
    ContactDispatcher& dispatcher = *BulletWorldParts::mDispatcher;
    for (btBroadphasePair* pair : dispatcher.GetSkippedPairs())
        ContactEvents::AddSkippedPair(BodyOf(static_cast<btCollisionObject*>(pair->m_pProxy0->m_clientObject)),
            BodyOf(static_cast<btCollisionObject*>(pair->m_pProxy1->m_clientObject)), pair->m_algorithm,
            ioContexts.front());
    mContactEvents.FinishStep(mSystem.GetContactListener(), mBodyManager, *getPairCache(), ioContexts, ioRunner);
    dispatcher.SortManifolds(ioRunner);

    // Touching manifolds beyond the limit are dropped for this step, in manifold order. They
    // are counted on jobs; only a step over the limit walks them in order.
    const size_t numManifolds = size_t(dispatcher.getNumManifolds());
    std::atomic<size_t> touching{0};
    ioRunner.ForEachRange("CountTouching", numManifolds, cMinManifoldsPerJob, [&](size_t inBegin, size_t inEnd) {
        size_t count = 0;
        for (size_t i = inBegin; i < inEnd; ++i)
            count += dispatcher.getManifoldByIndexInternal(int(i))->getNumContacts() > 0 ? 1 : 0;
        touching.fetch_add(count, std::memory_order_relaxed);
    });
    if (touching.load(std::memory_order_relaxed) <= inMaxContactConstraints)
        return true;
    uint32_t kept = 0;
    for (size_t i = 0; i < numManifolds; ++i)
    {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(int(i));
        if (manifold->getNumContacts() > 0 && ++kept > inMaxContactConstraints)
            TrackedManifold::Of(manifold).ClearPoints();
    }
    return false;
}

void BulletWorld::Solve(float inDeltaTime, const PhysicsSettings& inSettings, PhaseRunner& ioRunner)
{
    btContactSolverInfo& solverInfo = getSolverInfo();
    solverInfo.m_timeStep = inDeltaTime;
    solverInfo.m_numIterations = int(std::max(1u, inSettings.mNumVelocitySteps));
    solverInfo.m_restitutionVelocityThreshold = inSettings.mMinVelocityForRestitution;
    calculateSimulationIslands();
    mParallelSolver.Solve(*m_islandManager, *this, *m_dispatcher1,
        m_constraints.size() > 0 ? &m_constraints[0] : nullptr, m_constraints.size(), solverInfo, ioRunner);
}

void BulletWorld::calculateSimulationIslands()
{
    const auto start = std::chrono::steady_clock::now();
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    mIslandSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BulletWorld::MoveBodies(float inDeltaTime, const PhysicsSettings& inSettings, PhaseRunner& ioRunner)
{
    // One pass over the bodies on several jobs: each awake body moves by its velocity (Bullet's
    // integrateTransforms without its continuous collision detection, which is off), gets its
    // bounds, widened by the contact distance as Bullet's updateSingleAabb does, and its sleep
    // timer, and tells whether its awake state changed. The broad phase takes the bounds in body
    // order afterwards.
    const size_t numBodies = size_t(m_nonStaticRigidBodies.size());
    mMovedBodies.resize(numBodies);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    ioRunner.ForEachRange("MoveBodies", numBodies, cMinBodiesPerMoveJob, [&](size_t inBegin, size_t inEnd) {
        for (size_t i = inBegin; i < inEnd; ++i)
        {
            btRigidBody& rigidBody = *m_nonStaticRigidBodies[int(i)];
            IntegratePosition(rigidBody, inDeltaTime);
            Body& body = BodyOf(&rigidBody);
            BodyAccess::FollowBulletRotation(body);
            MovedBody& moved = mMovedBodies[i];
            moved.mProxy = rigidBody.isActive() ? rigidBody.getBroadphaseHandle() : nullptr;
            if (moved.mProxy != nullptr)
            {
                rigidBody.getCollisionShape()->getAabb(rigidBody.getWorldTransform(), moved.mMin, moved.mMax);
                moved.mMin -= threshold;
                moved.mMax += threshold;
            }
            UpdateSleeping(rigidBody, inDeltaTime, inSettings);
            moved.mActivationChanged = body.IsActive() != BodyAccess::WasReportedActive(body);
        }
    });
}

void BulletWorld::IntegratePosition(btRigidBody& ioRigidBody, float inDeltaTime)
{
    ioRigidBody.setHitFraction(btScalar(1));
    if (!ioRigidBody.isActive() || ioRigidBody.isStaticOrKinematicObject())
        return;
    btTransform predicted;
    ioRigidBody.predictIntegratedTransform(inDeltaTime, predicted);
    ioRigidBody.proceedToTransform(predicted);
}

void BulletWorld::UpdateBroadPhase(PhaseRunner& ioRunner)
{
    const size_t numBodies = mMovedBodies.size();
    mMovedProxies.clear();
    mMovedBounds.clear();
    mActivationChanges.clear();
    for (size_t i = 0; i < numBodies; ++i)
    {
        const MovedBody& moved = mMovedBodies[i];
        bool activationChanged = moved.mActivationChanged;
        if (moved.mProxy != nullptr && (moved.mMax - moved.mMin).length2() >= btScalar(1e12))
        {
            // Bounds this large mean something went wrong; Bullet's own update takes the body out.
            Body& body = BodyOf(m_nonStaticRigidBodies[int(i)]);
            updateSingleAabb(m_nonStaticRigidBodies[int(i)]);
            activationChanged = body.IsActive() != BodyAccess::WasReportedActive(body);
        }
        else if (moved.mProxy != nullptr)
        {
            mMovedProxies.push_back(moved.mProxy);
            mMovedBounds.push_back(moved.mMin);
            mMovedBounds.push_back(moved.mMax);
        }
        if (activationChanged)
            mActivationChanges.push_back(&BodyOf(m_nonStaticRigidBodies[int(i)]));
    }
    mPairSearch.MoveAndFindPairs(*BulletWorldParts::mBroadphase, m_dispatcher1, mMovedProxies, mMovedBounds, ioRunner);
}

void BulletWorld::UpdateSleeping(btRigidBody& ioRigidBody, float inDeltaTime, const PhysicsSettings& inSettings)
{
    const Body& body = BodyOf(&ioRigidBody);
    const int state = ioRigidBody.getActivationState();
    if (state == ISLAND_SLEEPING)
    {
        // A body stops when it falls asleep; velocities given to it while it sleeps stay.
        if (BodyAccess::WasReportedActive(body))
        {
            ioRigidBody.setLinearVelocity(btVector3(0, 0, 0));
            ioRigidBody.setAngularVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    if (state == DISABLE_DEACTIVATION || state == DISABLE_SIMULATION)
        return;
    const float linearThreshold = inSettings.mPointVelocitySleepThreshold;
    const float angularThreshold = linearThreshold / BodyAccess::SleepRadiusOf(body);
    const bool canSleep = inSettings.mAllowSleeping && body.GetAllowSleeping();
    const bool resting = ioRigidBody.getLinearVelocity().length2() < Square(linearThreshold) &&
        ioRigidBody.getAngularVelocity().length2() < Square(angularThreshold);
    ioRigidBody.setDeactivationTime(canSleep && resting ? ioRigidBody.getDeactivationTime() + inDeltaTime : 0);
    const bool wantsSleep = canSleep && resting && ioRigidBody.getDeactivationTime() > inSettings.mTimeBeforeSleep;
    if (!wantsSleep)
        ioRigidBody.setActivationState(ACTIVE_TAG);
    else
        // The island falls asleep at the next step when all its bodies want to.
        ioRigidBody.setActivationState(WANTS_DEACTIVATION);
}

} // namespace JPH
