#pragma once

#include "plugins/codec_mpa/layers/IVoskSynth.h"

namespace vosk
{
// The synthesis filterbank for two channels; the standard's 64 by 32 matrixing is a 32-point DCT,
// taken for all lanes of a batch at once.
class VoskSynthDCT : public IVoskSynth
{
public:
    VoskSynthDCT();
    void reset() override;
    void synthesize(const SubbandLanes& lanes, int slots, int channels, float* out) override;

private:
    alignas(64) float rings[2][1024]; // per channel, the standard's V, newest slot at the write position
    int writePositions[2];
};
} // namespace vosk
