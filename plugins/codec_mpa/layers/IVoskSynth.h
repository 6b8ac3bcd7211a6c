#pragma once

namespace vosk
{
// The polyphase synthesis filterbank: 32 subband samples in, 32 output samples out, per channel.
class IVoskSynth
{
public:
    virtual ~IVoskSynth() = default;
    // Clears both channels' state.
    virtual void reset() = 0;
    // Takes count (at most 32) subband samples, every inputStride-th value of subbandSamples, the
    // missing ones taken as 0, and writes 32 output samples at every outputStride-th value of out.
    virtual void synthesize(int channel, const float* subbandSamples, int inputStride, int count, float* out,
                            int outputStride) = 0;
};
} // namespace vosk
