#pragma once

#include "engine/Physics/StreamOut.h"

#include <ostream>

namespace JPH {

/// A StreamOut that writes into a std::ostream.
class StreamOutWrapper : public StreamOut
{
public:
    /// Borrows ioStream, which must outlive the wrapper.
    explicit StreamOutWrapper(std::ostream& ioStream) : mStream(ioStream) {}

    /// Writes the bytes unformatted into the stream.
    void WriteBytes(const void* inData, size_t inNumBytes) override
    {
        mStream.write(static_cast<const char*>(inData), std::streamsize(inNumBytes));
    }
    /// The stream's fail state, which also covers a stream that never opened.
    bool IsFailed() const override { return mStream.fail(); }

private:
    std::ostream& mStream;
};

} // namespace JPH
