#pragma once

#include "engine/Collision/BodyID.h"
#include "engine/Shapes/SubShapeID.h"

#include <functional>

namespace JPH {

/// The two bodies of a contact and the sub-shapes of each that touch.
class SubShapeIDPair
{
public:
    /// Invalid bodies and empty sub-shape ids.
    SubShapeIDPair() = default;
    /// The pair of body 1's sub-shape inSubShapeID1 and body 2's sub-shape inSubShapeID2.
    SubShapeIDPair(const BodyID& inBody1ID, const SubShapeID& inSubShapeID1, const BodyID& inBody2ID,
        const SubShapeID& inSubShapeID2)
        : mBody1ID(inBody1ID), mSubShapeID1(inSubShapeID1), mBody2ID(inBody2ID), mSubShapeID2(inSubShapeID2)
    {
    }

    /// Body 1 of the contact (the one that comes first in the listener's order).
    const BodyID& GetBody1ID() const { return mBody1ID; }
    /// The sub-shape of body 1's shape that touched.
    const SubShapeID& GetSubShapeID1() const { return mSubShapeID1; }
    /// Body 2 of the contact.
    const BodyID& GetBody2ID() const { return mBody2ID; }
    /// The sub-shape of body 2's shape that touched.
    const SubShapeID& GetSubShapeID2() const { return mSubShapeID2; }

    /// Pairs are equal when both bodies and both sub-shapes are.
    bool operator==(const SubShapeIDPair& inRHS) const = default;
    /// Orders by body 1, sub-shape 1, body 2, sub-shape 2.
    bool operator<(const SubShapeIDPair& inRHS) const;

    /// A 64-bit hash of the four ids (FNV-1a), for hash maps of contacts.
    uint64 GetHash() const;

private:
    BodyID mBody1ID;
    SubShapeID mSubShapeID1;
    BodyID mBody2ID;
    SubShapeID mSubShapeID2;
};

inline bool SubShapeIDPair::operator<(const SubShapeIDPair& inRHS) const
{
    if (mBody1ID != inRHS.mBody1ID)
        return mBody1ID < inRHS.mBody1ID;
    if (mSubShapeID1.GetValue() != inRHS.mSubShapeID1.GetValue())
        return mSubShapeID1.GetValue() < inRHS.mSubShapeID1.GetValue();
    if (mBody2ID != inRHS.mBody2ID)
        return mBody2ID < inRHS.mBody2ID;
    return mSubShapeID2.GetValue() < inRHS.mSubShapeID2.GetValue();
}

inline uint64 SubShapeIDPair::GetHash() const
{
    uint64 hash = 14695981039346656037ull;
    for (uint32 value : {mBody1ID.GetIndexAndSequenceNumber(), mSubShapeID1.GetValue(),
             mBody2ID.GetIndexAndSequenceNumber(), mSubShapeID2.GetValue()})
        hash = (hash ^ value) * 1099511628211ull;
    return hash;
}

} // namespace JPH

/// Lets SubShapeIDPair key std::unordered_map and std::unordered_set.
template <>
struct std::hash<JPH::SubShapeIDPair>
{
    /// The pair's GetHash.
    size_t operator()(const JPH::SubShapeIDPair& inPair) const { return size_t(inPair.GetHash()); }
};
