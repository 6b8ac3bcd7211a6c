#pragma once

#include "plugins/common/SeekableReadInterface.h"

#include <juce_core/juce_core.h>

namespace quellor
{
// A plug-in byte source over a juce stream, which it deletes when it owns it.
class SeekableJuceInputStream : public SeekableReadInterface
{
public:
    SeekableJuceInputStream(juce::InputStream* stream, bool owns) : stream(stream), owns(owns) {}
    ~SeekableJuceInputStream() override;

    std::int64_t getLength() override { return stream->getTotalLength(); }
    std::int64_t getPosition() override { return stream->getPosition(); }
    // Throws "SeekableJuceInputStream::SetPos failed" when the stream cannot move there.
    std::int64_t setPosition(std::int64_t position) override;
    std::int64_t skip(std::int64_t delta) override;
    int read(void* buffer, int length) override { return stream->read(buffer, length); }

private:
    juce::InputStream* stream;
    bool owns;
};
} // namespace quellor
