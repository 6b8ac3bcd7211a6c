/*
 * Computes the joint-stereo bound and feeds one slot to a filterbank channel by channel.
 */
#include "plugins/codec_mpa/layers/Layer12Frame.h"

namespace vosk
{
int jointStereoBound(const MpegHeader& header, int subbands)
{
    if (header.mode != 1)
        return subbands;
    const int bound = static_cast<int>(header.modeExtension + 1) * 4;
    return bound < subbands ? bound : subbands;
}

void synthesizeSlot(IVoskSynth& synth, const float (&subbands)[2][32], int channels, float* out)
{
    // Channel ch starts at out + ch with channels as its step, so stereo samples alternate.
    for (int ch = 0; ch < channels; ++ch)
        synth.synthesize(ch, subbands[ch], 1, 32, out + ch, channels);
}
} // namespace vosk
