#pragma once

#include "engine/Math/MathTypes.h"

#include <functional>
#include <vector>

namespace JPH {

/// Identifies a body of a physics system: the index of its slot in the body table in the
/// low bits and a sequence number, changed whenever the slot is reused, in the top 8 bits.
/// An id of a destroyed body therefore never finds the body that later takes its slot.
class BodyID
{
public:
    /// The value of an id that names no body.
    static constexpr uint32 cInvalidBodyID = 0xffffffff;
    /// Mask and largest value of the index part.
    static constexpr uint32 cMaxBodyIndex = 0x7fffff;
    /// Largest sequence number; after it the slot's number wraps to 0.
    static constexpr uint8 cMaxSequenceNumber = 0xff;

    /// The invalid id.
    constexpr BodyID() = default;
    /// From the packed 32-bit value, as GetIndexAndSequenceNumber gives it.
    constexpr explicit BodyID(uint32 inIndexAndSequenceNumber) : mID(inIndexAndSequenceNumber) {}
    /// From slot index (masked to cMaxBodyIndex) and sequence number.
    constexpr BodyID(uint32 inIndex, uint8 inSequenceNumber)
        : mID((uint32(inSequenceNumber) << 24) | (inIndex & cMaxBodyIndex))
    {
    }

    /// Slot of the body in the body table.
    constexpr uint32 GetIndex() const { return mID & cMaxBodyIndex; }
    /// Tells apart the bodies that used the same slot over time.
    constexpr uint8 GetSequenceNumber() const { return uint8(mID >> 24); }
    /// The packed 32-bit value, for storing the id outside the engine.
    constexpr uint32 GetIndexAndSequenceNumber() const { return mID; }
    /// True for the invalid id only; a stale id of a destroyed body is not invalid.
    constexpr bool IsInvalid() const { return mID == cInvalidBodyID; }

    /// Same index and sequence number.
    constexpr bool operator==(const BodyID& inRHS) const { return mID == inRHS.mID; }
    /// Different index or sequence number.
    constexpr bool operator!=(const BodyID& inRHS) const { return mID != inRHS.mID; }
    /// Order of the packed values, for sorting ids into a stable order.
    constexpr bool operator<(const BodyID& inRHS) const { return mID < inRHS.mID; }
    /// Reverse order of the packed values.
    constexpr bool operator>(const BodyID& inRHS) const { return mID > inRHS.mID; }

private:
    uint32 mID = cInvalidBodyID;
};

/// A list of body ids.
using BodyIDVector = std::vector<BodyID>;

} // namespace JPH

/// Hashes an id by its packed value, so ids can key unordered containers.
template <>
struct std::hash<JPH::BodyID>
{
    size_t operator()(const JPH::BodyID& inID) const
    {
        return std::hash<JPH::uint32>{}(inID.GetIndexAndSequenceNumber());
    }
};
