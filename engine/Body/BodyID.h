#pragma once

#include "engine/Math/MathTypes.h"

#include <functional>
#include <vector>

namespace JPH {

// Identifies a body of a physics system: the index of its slot in the body table in the
// low bits and a sequence number, changed whenever the slot is reused, in the top 8 bits.
// An id of a destroyed body therefore never finds the body that later takes its slot.
class BodyID
{
public:
    static constexpr uint32 cInvalidBodyID = 0xffffffff;
    static constexpr uint32 cMaxBodyIndex = 0x7fffff;
    static constexpr uint8 cMaxSequenceNumber = 0xff;

    constexpr BodyID() = default;
    constexpr explicit BodyID(uint32 inIndexAndSequenceNumber) : mID(inIndexAndSequenceNumber) {}
    constexpr BodyID(uint32 inIndex, uint8 inSequenceNumber)
        : mID((uint32(inSequenceNumber) << 24) | (inIndex & cMaxBodyIndex)) {}

    constexpr uint32 GetIndex() const { return mID & cMaxBodyIndex; }
    constexpr uint8 GetSequenceNumber() const { return uint8(mID >> 24); }
    constexpr uint32 GetIndexAndSequenceNumber() const { return mID; }
    constexpr bool IsInvalid() const { return mID == cInvalidBodyID; }

    constexpr bool operator==(const BodyID& inRHS) const { return mID == inRHS.mID; }
    constexpr bool operator!=(const BodyID& inRHS) const { return mID != inRHS.mID; }
    constexpr bool operator<(const BodyID& inRHS) const { return mID < inRHS.mID; }
    constexpr bool operator>(const BodyID& inRHS) const { return mID > inRHS.mID; }

private:
    uint32 mID = cInvalidBodyID;
};

using BodyIDVector = std::vector<BodyID>;

} // namespace JPH

template <>
struct std::hash<JPH::BodyID>
{
    size_t operator()(const JPH::BodyID& inID) const { return std::hash<JPH::uint32>{}(inID.GetIndexAndSequenceNumber()); }
};
