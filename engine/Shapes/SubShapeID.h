#pragma once

#include "engine/Math/MathTypes.h"

namespace JPH {

/// Path to a leaf shape inside a hierarchy of compounds, packed in 32 bits: the
/// top-level compound takes the lowest bits it needs for its child index, the next level
/// the bits above them, and so on; bits that no level uses are 1. The empty id (all bits
/// 1) names the shape itself.
class SubShapeID
{
public:
    /// The packed path.
    using Type = uint32;
    /// Bits available to all levels of a hierarchy together.
    static constexpr uint cMaxBits = 32;
    /// Value of the empty id: all bits 1.
    static constexpr Type cEmpty = ~Type(0);

    /// The empty id.
    SubShapeID() = default;

    /// The packed path, for storing or hashing.
    Type GetValue() const { return mValue; }
    /// Sets the packed path, as read back from GetValue.
    void SetValue(Type inValue) { mValue = inValue; }
    /// True when the id names the shape itself rather than a sub-shape of it.
    bool IsEmpty() const { return mValue == cEmpty; }

    /// Takes off the lowest inBits (the index at this level) and gives the rest of the path
    /// in outRemainder, moved down by inBits with its top inBits set to 1.
    Type PopID(uint inBits, SubShapeID& outRemainder) const
    {
        const uint64 value = mValue;
        const uint64 mask = (uint64(1) << inBits) - 1;
        const uint64 fill = (uint64(cEmpty) << (cMaxBits - inBits)) & uint64(cEmpty);
        outRemainder.mValue = Type((value >> inBits) | fill);
        return Type(value & mask);
    }

    /// Ids are equal when their packed paths are.
    bool operator==(const SubShapeID& inOther) const = default;

private:
    friend class SubShapeIDCreator;
    Type mValue = cEmpty;
};

/// Builds a SubShapeID level by level while descending into a compound hierarchy.
class SubShapeIDCreator
{
public:
    /// The creator one level deeper: inValue (below 2^inBits) placed in the next inBits.
    SubShapeIDCreator PushID(uint inValue, uint inBits) const
    {
        SubShapeIDCreator result = *this;
        const uint64 mask = ((uint64(1) << inBits) - 1) << mCurrentBit;
        const uint64 value = (uint64(mID.mValue) & ~mask) | ((uint64(inValue) << mCurrentBit) & mask);
        result.mID.mValue = SubShapeID::Type(value);
        result.mCurrentBit = mCurrentBit + inBits;
        return result;
    }

    /// The id of the levels pushed so far; empty before the first push.
    const SubShapeID& GetID() const { return mID; }

private:
    SubShapeID mID;
    uint mCurrentBit = 0;
};

} // namespace JPH
