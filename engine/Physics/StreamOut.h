#pragma once

#include <cstddef>

namespace JPH {

/// A sink of bytes.
class StreamOut
{
public:
    /// Destroyed by its owner; the writer only borrows it.
    virtual ~StreamOut() = default;

    /// Appends inNumBytes bytes from inData.
    virtual void WriteBytes(const void* inData, size_t inNumBytes) = 0;
    /// True once a write has failed; for the caller to check after writing.
    virtual bool IsFailed() const = 0;
};

} // namespace JPH
