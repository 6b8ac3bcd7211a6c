#pragma once

#include "foundation/streams/IMemoryMappedStreamInterface.h"

// Reads a file through a 65,536-byte buffer. A missing file reads as empty.
class NonMappedInputStream : public IMemoryMappedStreamInterface
{
public:
    static constexpr int bufferSize = 65536;

    explicit NonMappedInputStream(const juce::File& file);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read(void* destination, int count) override;
    juce::int64 getPosition() override;
    bool setPosition(juce::int64 newPosition) override;

private:
    juce::FileInputStream fileStream;
    juce::BufferedInputStream buffered;
};
