#pragma once

#include "foundation/osal/FileMapping.h"
#include "foundation/streams/IMemoryMappedStreamInterface.h"

// Reads a whole file mapped into memory: no system call after construction. Throws std::exception
// when the file is missing (it is never created), empty or cannot be mapped.
class MappedInputStream : public IMemoryMappedStreamInterface
{
public:
    explicit MappedInputStream(const juce::File& file);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    // Copies at most the bytes left from the position on.
    int read(void* destination, int count) override;
    juce::int64 getPosition() override;
    // A position beyond the end answers false and keeps the position; a negative one moves to 0.
    bool setPosition(juce::int64 newPosition) override;

private:
    osal::FileMapping mapping;
    juce::int64 position = 0;
};
