/*
 * Passes bytes straight to a std::ostream that it only refers to, so the stream must outlive it;
 * write errors surface solely through IsFailed, which asks the stream.
 */
#pragma once

#include "engine/Physics/StreamOut.h"

#include <ostream>

namespace JPH {

// A StreamOut that writes into a std::ostream.
class StreamOutWrapper : public StreamOut
{
public:
    explicit StreamOutWrapper(std::ostream& ioStream) : mStream(ioStream) {}

    void WriteBytes(const void* inData, size_t inNumBytes) override
    {
        mStream.write(static_cast<const char*>(inData), std::streamsize(inNumBytes));
    }
    bool IsFailed() const override { return mStream.fail(); }

private:
    std::ostream& mStream;
};

} // namespace JPH
