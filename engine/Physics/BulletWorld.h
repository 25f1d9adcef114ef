#pragma once

#include "engine/Bullet/BulletDynamicsWorld.h"
#include "engine/Math/Vec3.h"
#include "engine/Physics/ContactDispatcher.h"
#include "engine/Physics/ContactEvents.h"
#include "engine/Physics/ContactIslandManager.h"
#include "engine/Physics/LayerFilter.h"
#include "engine/Physics/PairSearch.h"
#include "engine/Physics/ParallelSolver.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace JPH {

class Body;
class BodyManager;
class PhaseRunner;
class PhysicsSystem;
class Shape;
struct PhysicsSettings;

/// The parts a Bullet world is made of; a base of BulletWorld so that they exist before
/// the world is built on them.
struct BulletWorldParts
{
    BulletWorldParts(uint32_t inMaxBodyPairs, uint32_t inMaxContactConstraints,
        const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
        const ObjectLayerPairFilter& inObjectLayerPairFilter);

    std::unique_ptr<btDefaultCollisionConfiguration> mConfiguration;
    std::unique_ptr<ContactDispatcher> mDispatcher;
    std::unique_ptr<btDbvtBroadphase> mBroadphase;
    // Bullet's world wants a solver; the step solves with the world's ParallelSolver instead.
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    ContactIslandManager mIslandManager;
    LayerFilter mLayerFilter;
};

/// Bullet's discrete dynamics world with the step taken apart into the phases that the
/// physics system runs, most of them spread over jobs: integrating velocities (gravity,
/// damping, clamps), picking the pairs, the narrow phase of each pair, contact bookkeeping,
/// islands and the solver, moving the bodies (positions, bounds, sleep timers), and the
/// broad phase's new pairs.
class BulletWorld final : private BulletWorldParts, public BulletDynamicsWorld
{
public:
    /// The world of inSystem, whose bodies are in inBodyManager; it reads the system's gravity
    /// and contact listener through their getters.
    BulletWorld(const PhysicsSystem& inSystem, const BodyManager& inBodyManager, uint32_t inMaxBodyPairs,
        uint32_t inMaxContactConstraints, const ObjectVsBroadPhaseLayerFilter& inObjectVsBroadPhaseLayerFilter,
        const ObjectLayerPairFilter& inObjectLayerPairFilter);
    ~BulletWorld() override;

    /// Puts a body into the simulation / takes it out. A body added without activation
    /// starts asleep.
    void AddBody(Body& ioBody, bool inActivate);
    void RemoveBody(Body& ioBody);
    /// Drops the body's pairs and contacts and lets the broad phase find its pairs afresh
    /// (after a change of layer or shape).
    void RefreshBody(Body& ioBody);
    /// Gives the body another shape; its pairs and contacts start afresh.
    void ReplaceShape(Body& ioBody, const Shape* inShape, bool inUpdateMassProperties);
    /// Tells the broad phase that the body moved.
    void UpdateBodyBounds(Body& ioBody);

    void OptimizeBroadPhase();

    /// Whether a step would change nothing: no body is awake, no sensor looks at resting
    /// bodies, and no bounds moved and no pair ended since the last step.
    bool IsResting() const;

    /// The phases of one step, in this order. Those given a runner spread their work over its jobs.
    /// Velocities of the awake bodies: gravity, damping, clamps.
    void BeginStep(float inDeltaTime, Vec3 inGravity, PhaseRunner& ioRunner);
    /// Returns false when the pair limit left pairs out.
    bool FindPairs(uint32_t inMaxBodyPairs, PhaseRunner& ioRunner);
    size_t GetNumPairs() const { return mDispatcher->GetNumPreparedPairs(); }
    /// Narrow phase and contact calls of the prepared pairs [inBegin, inEnd).
    void ProcessPairs(size_t inBegin, size_t inEnd, NarrowPhaseContext& ioContext);
    /// Returns false when the contact limit dropped manifolds.
    bool FinishCollision(
        std::vector<NarrowPhaseContext>& ioContexts, uint32_t inMaxContactConstraints, PhaseRunner& ioRunner);
    /// Islands and the constraint solver, on the runner's threads.
    void Solve(float inDeltaTime, const PhysicsSettings& inSettings, PhaseRunner& ioRunner);
    /// Moves the awake bodies by their velocities, computes their bounds and updates their
    /// sleep timers and states; bodies that fell asleep stop.
    void MoveBodies(float inDeltaTime, const PhysicsSettings& inSettings, PhaseRunner& ioRunner);
    /// Gives the broad phase the bounds that MoveBodies computed and finds the new pairs.
    void UpdateBroadPhase(PhaseRunner& ioRunner);
    /// The moving bodies whose awake state changed since it was last reported, in body order,
    /// as MoveBodies found them.
    const std::vector<Body*>& GetActivationChanges() const { return mActivationChanges; }

    /// Seconds spent building islands since the last call.
    double TakeIslandSeconds() { return std::exchange(mIslandSeconds, 0.0); }
    void calculateSimulationIslands() override;

    /// Writes the world's settings, inBodies (in the world or not) with their shapes and the
    /// world's constraints in Bullet's binary serialisation format.
    void Serialize(const std::vector<const Body*>& inBodies, std::vector<unsigned char>& outState);

private:
    /// What MoveBodies found for one moving body: its broad-phase proxy and bounds (the proxy
    /// null when it did not move) and whether its awake state differs from the one last reported.
    struct MovedBody
    {
        btVector3 mMin;
        btVector3 mMax;
        btBroadphaseProxy* mProxy;
        bool mActivationChanged;
    };

    /// inFunction(body) for every moving body, spread over the runner's jobs of at least
    /// inMinPerJob bodies.
    template <class Function>
    void ForEachMovingBody(PhaseRunner& ioRunner, const char* inName, size_t inMinPerJob, const Function& inFunction);
    /// Gravity, damping and velocity clamps of one awake body.
    static void IntegrateVelocity(Body& ioBody, float inDeltaTime, Vec3 inGravity);
    static void IntegratePosition(btRigidBody& ioRigidBody, float inDeltaTime);
    static void UpdateSleeping(btRigidBody& ioRigidBody, float inDeltaTime, const PhysicsSettings& inSettings);
    const PhysicsSystem& mSystem;
    const BodyManager& mBodyManager;
    ContactEvents mContactEvents;
    double mIslandSeconds = 0.0;
    std::vector<MovedBody> mMovedBodies;
    std::vector<Body*> mActivationChanges;
    std::vector<btBroadphaseProxy*> mMovedProxies;
    std::vector<btVector3> mMovedBounds;
    PairSearch mPairSearch;
    ParallelSolver mParallelSolver;
};

} // namespace JPH
