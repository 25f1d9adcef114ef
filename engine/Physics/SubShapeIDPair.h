/*
 * Gives a contact a key of four ids that can be compared, sorted and hashed, for ordered and
 * unordered containers alike. Equality, order and hash all read the same four fields, so a field
 * added to one must go into the others. The key is directional: the same contact with its two
 * bodies swapped is another key.
 */
#pragma once

#include "engine/Body/BodyID.h"
#include "engine/Shapes/SubShapeID.h"

#include <functional>

namespace JPH {

// The two bodies of a contact and the sub-shapes of each that touch.
class SubShapeIDPair
{
public:
    SubShapeIDPair() = default;
    SubShapeIDPair(const BodyID& inBody1ID, const SubShapeID& inSubShapeID1, const BodyID& inBody2ID,
        const SubShapeID& inSubShapeID2)
        : mBody1ID(inBody1ID), mSubShapeID1(inSubShapeID1), mBody2ID(inBody2ID), mSubShapeID2(inSubShapeID2) {}

    const BodyID& GetBody1ID() const { return mBody1ID; }
    const SubShapeID& GetSubShapeID1() const { return mSubShapeID1; }
    const BodyID& GetBody2ID() const { return mBody2ID; }
    const SubShapeID& GetSubShapeID2() const { return mSubShapeID2; }

    bool operator==(const SubShapeIDPair& inRHS) const = default;
    // Orders by body 1, sub-shape 1, body 2, sub-shape 2.
    bool operator<(const SubShapeIDPair& inRHS) const;

    uint64 GetHash() const;

private:
    BodyID mBody1ID;
    SubShapeID mSubShapeID1;
    BodyID mBody2ID;
    SubShapeID mSubShapeID2;
};

// Each field decides only when those before it are equal: (1, 5, 2, 0) comes before (1, 5, 3, 0)
// on body 2 alone.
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

// Folds whole 32-bit values in FNV-1a manner, xor first and then multiply, with unsigned
// wrap-around. Equal pairs hash equally; the order of the values matters.
inline uint64 SubShapeIDPair::GetHash() const
{
    uint64 hash = 14695981039346656037ull;
    for (uint32 value : {mBody1ID.GetIndexAndSequenceNumber(), mSubShapeID1.GetValue(),
             mBody2ID.GetIndexAndSequenceNumber(), mSubShapeID2.GetValue()})
        hash = (hash ^ value) * 1099511628211ull;
    return hash;
}

} // namespace JPH

template <>
struct std::hash<JPH::SubShapeIDPair>
{
    size_t operator()(const JPH::SubShapeIDPair& inPair) const { return size_t(inPair.GetHash()); }
};
