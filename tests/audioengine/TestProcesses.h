/*
 * Gives the tests a leaf process steered through public fields, and a helper that fills a block.
 * Its process method ignores the input samples and writes its own level, so the output tells which
 * child ran last, and processCalls tells how often it ran.
 */
#pragma once

#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/TypeCode.h"

#include <functional>
#include <string>

namespace vexolin::audioengine::testing
{
// A leaf that renders a constant level (or silence) and reports its own destruction.
class ConstantProcess : public AudioProcess
{
public:
    explicit ConstantProcess(std::string name, float level = 0.0f, bool silent = false)
        : AudioProcess(std::move(name)), level(level), renderSilence(silent)
    {
    }
    // The base class is still intact here, so getName works. Whatever the callback captures must
    // outlive the process, or onDeleted must be cleared first.
    ~ConstantProcess() override
    {
        if (onDeleted)
            onDeleted(getName());
    }

    bool prepare(int, bool) override { return prepareResult; }
    bool needsInput() override { return wantsInput; }
    void process(AudioProcessBuffer& in, AudioProcessBuffer& out, BlockContext*, EventBuffer*) override
    {
        ++processCalls;
        out.validLength = in.validLength;
        if (renderSilence)
        {
            // The samples keep their old content; a reader has to go by the flag.
            out.silent = true;
            return;
        }
        for (int c = 0; c < out.numChannels; ++c)
            for (int i = 0; i < out.validLength; ++i)
                out.channels[c][i] = level;
        out.silent = false;
    }
    std::uint32_t getTypeCode() const override { return typeCode("test"); }
    int getSummedValue() override { return summedValue; }

    float level;
    bool renderSilence;
    bool prepareResult = true;
    bool wantsInput = true;
    int summedValue = 0;
    int processCalls = 0;
    std::function<void(const std::string&)> onDeleted;
};

// A stereo block of `n` valid samples, every sample `value`, not silent.
inline void fillBlock(AudioProcessBuffer& buffer, float value, int n)
{
    // Nothing limits n, so the buffer must have room for that many samples per channel.
    for (int c = 0; c < buffer.numChannels; ++c)
        for (int i = 0; i < n; ++i)
            buffer.channels[c][i] = value;
    buffer.validLength = n;
    buffer.silent = false;
}
} // namespace vexolin::audioengine::testing
