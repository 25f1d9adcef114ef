#pragma once

#include "engine/Collision/SubShapeIDPair.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btMatrix3x3.h>

#include <algorithm>

namespace JPH {

/// A Bullet manifold with what the step keeps about it from one step to the next: where its
/// pair's bodies stood relative to each other when the collision algorithm last computed its
/// points (so that a pair at rest can keep them, see ContactCache), and the sub-shape pairs
/// its points gave the contact listener in the last step that looked at its pair (so that
/// telling a persisted contact from a new one needs no search). The contact dispatcher makes
/// every manifold of the world as one of these.
class TrackedManifold final : public btPersistentManifold
{
public:
    using btPersistentManifold::btPersistentManifold;

    static TrackedManifold& Of(btPersistentManifold* inManifold) { return *static_cast<TrackedManifold*>(inManifold); }

    /// Takes all points out; they must be computed afresh at the next look.
    void ClearPoints()
    {
        clearManifold();
        mReusable = false;
    }

    /// Takes one point out; the others must be computed afresh at the next look.
    void RemovePoint(int inIndex)
    {
        removeContactPoint(inIndex);
        mReusable = false;
    }

    /// Whether the sub-shape pairs given to the listener are known. They are not for a manifold
    /// made in this step: its pair's contacts of the previous step are to be looked up.
    bool KnowsReportedKeys() const { return mNumReportedKeys >= 0; }
    bool HasReported(const SubShapeIDPair& inKey) const
    {
        return std::find(mReportedKeys, mReportedKeys + mNumReportedKeys, inKey) != mReportedKeys + mNumReportedKeys;
    }
    void ClearReportedKeys() { mNumReportedKeys = 0; }
    /// A manifold holds at most MANIFOLD_CACHE_SIZE points, so it gives at most that many keys;
    /// should one give more, its keys count as unknown.
    void AddReportedKey(const SubShapeIDPair& inKey)
    {
        if (mNumReportedKeys < 0 || HasReported(inKey))
            return;
        if (mNumReportedKeys == cMaxReportedKeys)
            mNumReportedKeys = -1;
        else
            mReportedKeys[mNumReportedKeys++] = inKey;
    }

    /// The contact cache's record of the last full computation: body 0 of the pair in body 1's
    /// frame, and body B's rotation when the world normals were last set.
    bool mReusable = false;
    btVector3 mRelativePosition;
    btMatrix3x3 mRelativeBasis;
    btMatrix3x3 mBasisOfB;

private:
    static constexpr int cMaxReportedKeys = MANIFOLD_CACHE_SIZE;
    int mNumReportedKeys = -1;
    SubShapeIDPair mReportedKeys[cMaxReportedKeys];
};

} // namespace JPH
