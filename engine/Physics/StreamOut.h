#pragma once

#include <cstddef>

namespace JPH {

// A sink of bytes.
class StreamOut
{
public:
    virtual ~StreamOut() = default;

    virtual void WriteBytes(const void* inData, size_t inNumBytes) = 0;
    virtual bool IsFailed() const = 0;
};

} // namespace JPH
