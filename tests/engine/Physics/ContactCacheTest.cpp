// The contact cache on two Bullet boxes with one tracked manifold: which moves keep the points,
// and how kept points follow the bodies.

#include "engine/Physics/ContactCache.h"

#include "engine/Physics/TrackedManifold.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace JPH;

namespace {

// Bullet's quaternion constructor takes radians, so the tests write 30 degrees as 30 * cDegree.
constexpr btScalar cDegree = SIMD_PI / 180.0;

// Box 0 resting on box 1 (both half extent 0.5), touching at one point of box 0's bottom face.
struct Pair
{
    // Leaves the pair as a finished contact computation would: poses set, one point in the
    // manifold, and both handed to Remember. A later TryReuse is measured against this pose.
    Pair()
    {
        mObject0.setCollisionShape(&mShape);
        mObject1.setCollisionShape(&mShape);
        // The centres are 1 apart and the half extents add up to 0.5 + 0.5, so box 0's bottom face
        // and box 1's top face both lie at y = 0.5 and the distance is 0.
        mObject0.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        mObject1.setWorldTransform(btTransform::getIdentity());
        mManifold = std::make_unique<TrackedManifold>(&mObject0, &mObject1, 0, btScalar(0.02), btScalar(0.02));
        // The constructor takes the points local to their bodies and leaves the world positions
        // unset, so these are filled in by hand. Body 0's local (0.3, -0.5, 0.2) plus its origin
        // (0, 1, 0) gives (0.3, 0.5, 0.2), which is also body 1's point.
        btManifoldPoint point(btVector3(0.3, -0.5, 0.2), btVector3(0.3, 0.5, 0.2), btVector3(0, 1, 0), 0);
        point.m_positionWorldOnA = btVector3(0.3, 0.5, 0.2);
        point.m_positionWorldOnB = btVector3(0.3, 0.5, 0.2);
        mManifold->addManifoldPoint(point);
        mManifolds.push_back(mManifold.get());
        // Must come last, once the poses and the point are in place. The ContactCache object is a
        // temporary, so what it remembers has to outlive it; the tests read it back through a new
        // object on the same two bodies.
        ContactCache(mObject0, mObject1).Remember(mManifolds);
    }

    // Moves both bodies by inMove applied on the left of their transforms.
    void MoveBoth(const btTransform& inMove)
    {
        // The relative pose stays the same, because inverse(M * T1) * (M * T0) = inverse(T1) * T0.
        mObject0.setWorldTransform(inMove * mObject0.getWorldTransform());
        mObject1.setWorldTransform(inMove * mObject1.getWorldTransform());
    }

    // The objects and the manifold hold plain pointers to members declared above them. Members are
    // destroyed in reverse order, so the manifold goes before the objects and the shape goes last.
    btBoxShape mShape{btVector3(0.5, 0.5, 0.5)};
    btCollisionObject mObject0;
    btCollisionObject mObject1;
    std::unique_ptr<TrackedManifold> mManifold;
    btAlignedObjectArray<btPersistentManifold*> mManifolds;
};

// Turns about the world's origin, not about a body's centre: applied on the left, it also swings a
// body that lies away from the origin.
btTransform Turn(const btVector3& inAxis, btScalar inAngle)
{
    return btTransform(btQuaternion(inAxis, inAngle), btVector3(0, 0, 0));
}

btTransform Shift(const btVector3& inOffset) { return btTransform(btQuaternion::getIdentity(), inOffset); }

} // namespace

TEST(ContactCache, KeepsThePointsOnlyWhileTheBodiesBarelyMovedRelativeToEachOther)
{
    // The moves are multiples of the cache's own limits, half for staying inside and twice for
    // going past, so the cases hold whatever values the limits have.
    const btScalar step = ContactCache::cMaxDeltaPosition;
    struct Case
    {
        const char* mName;
        std::function<void(Pair&)> mMove;
        bool mKept;
    };
    // Three things decide a case: how far one body moved against the other, whether both moved
    // alike (any distance is fine), and whether the manifold's points were changed from outside,
    // which ends the reuse even though no body moved.
    const Case cases[] = {
        {"unmoved", [](Pair&) {}, true},
        {"body 0 sinks by less than the limit",
            [&](Pair& ioPair) { ioPair.mObject0.getWorldTransform().getOrigin() += btVector3(0, -0.5 * step, 0); },
            true},
        {"body 0 slides by more than the limit",
            [&](Pair& ioPair) { ioPair.mObject0.getWorldTransform().getOrigin() += btVector3(2 * step, 0, 0); }, false},
        {"body 1 moves by more than the limit",
            [&](Pair& ioPair) { ioPair.mObject1.getWorldTransform().getOrigin() += btVector3(0, 0, 2 * step); }, false},
        {"body 0 turns by less than the limit",
            [](Pair& ioPair) {
                // Body 0 started without rotation, so replacing its basis turns it by exactly this
                // angle while its origin stays.
                ioPair.mObject0.getWorldTransform().setBasis(
                    Turn(btVector3(1, 0, 0), 0.5 * ContactCache::cMaxDeltaAngle).getBasis());
            },
            true},
        {"body 0 turns by more than the limit",
            [](Pair& ioPair) {
                // This turn is about the contact normal. It neither opens nor closes the gap, yet
                // it counts as movement like any other turn.
                ioPair.mObject0.getWorldTransform().setBasis(
                    Turn(btVector3(0, 1, 0), 2 * ContactCache::cMaxDeltaAngle).getBasis());
            },
            false},
        {"both move and turn together",
            [](Pair& ioPair) { ioPair.MoveBoth(Shift(btVector3(3, 1, 2)) * Turn(btVector3(0, 0, 1), 30 * cDegree)); },
            true},
        {"points were cleared", [](Pair& ioPair) { ioPair.mManifold->ClearPoints(); }, false},
        {"a point was taken out", [](Pair& ioPair) { ioPair.mManifold->RemovePoint(0); }, false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        // Each case needs a new pair, as a move or a cleared manifold would carry over into the
        // next one.
        Pair pair;
        testCase.mMove(pair);
        EXPECT_EQ(ContactCache(pair.mObject0, pair.mObject1).TryReuse(pair.mManifolds), testCase.mKept);
    }
}

TEST(ContactCache, PairWithoutManifoldsRunsItsAlgorithm)
{
    // The constructor has remembered this pair and nothing has moved, so the empty list alone
    // makes TryReuse refuse.
    Pair pair;
    const btAlignedObjectArray<btPersistentManifold*> none;
    EXPECT_FALSE(ContactCache(pair.mObject0, pair.mObject1).TryReuse(none));
}

TEST(ContactCache, KeptPointsFollowTheBodies)
{
    Pair pair;
    // The pair falls and turns as one, with body 0 sinking a little into body 1.
    const btTransform move = Shift(btVector3(1, -2, 0)) * Turn(btVector3(0, 0, 1), 30 * cDegree);
    // The product turns first and shifts afterwards, and leaves the relative pose as remembered.
    pair.MoveBoth(move);
    // The sink is turned with the pair, so seen from body 1 it is straight down along the contact
    // normal and the depth grows by exactly 0.0002.
    pair.mObject0.getWorldTransform().getOrigin() += move.getBasis() * btVector3(0, -0.0002, 0);
    ASSERT_TRUE(ContactCache(pair.mObject0, pair.mObject1).TryReuse(pair.mManifolds));
    ASSERT_EQ(pair.mManifold->getNumContacts(), 1);
    const btManifoldPoint& point = pair.mManifold->getContactPoint(0);
    // Turning (0, 1, 0) by 30 degrees about z gives about (-0.5, 0.866, 0).
    const btVector3 expectedNormal = move.getBasis() * btVector3(0, 1, 0);
    EXPECT_LT((point.m_normalWorldOnB - expectedNormal).length(), 1e-12) << "turned with body B";
    // The local points are the fixed part of a contact. Both world positions have to be worked out
    // again from them and the current transforms.
    EXPECT_LT((point.m_positionWorldOnA - pair.mObject0.getWorldTransform() * point.m_localPointA).length(), 1e-12);
    EXPECT_LT((point.m_positionWorldOnB - pair.mObject1.getWorldTransform() * point.m_localPointB).length(), 1e-12);
    EXPECT_NEAR(point.getDistance(), -0.0002, 1e-12) << "the depth of the new pose";

    // Kept steps add up: after one more small sink past the limit the algorithm must run again.
    pair.mObject0.getWorldTransform().getOrigin() += move.getBasis() * btVector3(0, -0.0004, 0);
    // The second sink of 0.0004 would be within the limit on its own, as the next test shows, but
    // 0.0002 + 0.0004 = 0.0006 is not. A successful TryReuse therefore must not store the new pose
    // as the one to measure from; otherwise a slow drift would never be noticed.
    EXPECT_FALSE(ContactCache(pair.mObject0, pair.mObject1).TryReuse(pair.mManifolds))
        << "measured from the last computation, not from the last step";
}

TEST(ContactCache, KeptPointThatMovedApartIsDropped)
{
    Pair pair;
    // Small enough for the cache to accept the move, but twice the breaking distance set below.
    pair.mObject0.getWorldTransform().getOrigin() += btVector3(0, 0.0004, 0);
    // Past the breaking distance of the manifold, as if body 0 had risen by 2 cm in small steps.
    pair.mManifold->setContactBreakingThreshold(btScalar(0.0002));
    // True means that the algorithm need not run, not that points are left: the only point is
    // 0.0004 apart, past 0.0002, and is dropped during the reuse.
    ASSERT_TRUE(ContactCache(pair.mObject0, pair.mObject1).TryReuse(pair.mManifolds));
    EXPECT_EQ(pair.mManifold->getNumContacts(), 0);
}
