#pragma once

#include "plugins/codec_mpa/layers/IVoskSynth.h"

namespace vosk
{
// The synthesis filterbank for two channels; the standard's 64 by 32 matrixing is a 32-point DCT.
class VoskSynthDCT : public IVoskSynth
{
public:
    VoskSynthDCT();
    void reset() override;
    void synthesize(int channel, const float* subbandSamples, int inputStride, int count, float* out,
                    int outputStride) override;

private:
    struct Channel
    {
        alignas(64) float ring[1024];
        int writePosition;
    };
    Channel channels[2];
};
} // namespace vosk
