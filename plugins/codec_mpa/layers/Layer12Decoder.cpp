#include "plugins/codec_mpa/layers/Layer12Decoder.h"

namespace vosk
{
void Layer12Decoder::reset()
{
    if (!synth)
        synth = std::make_unique<VoskSynthDCT>();
    synth->reset();
}

bool Layer12Decoder::startFrame(const quellor::MpegHeader& header, int* count)
{
    *count = 0;
    if (!synth)
        reset();
    return header.isValid();
}

int Layer12Decoder::jointStereoBound(const quellor::MpegHeader& header, int subbands)
{
    if (header.mode != 1)
        return subbands;
    const int bound = (header.modeExtension + 1) * 4;
    return bound < subbands ? bound : subbands;
}

void Layer12Decoder::synthesizeSlot(const float (&subbands)[2][32], int channels, float* out)
{
    for (int ch = 0; ch < channels; ++ch)
        synth->synthesize(ch, subbands[ch], 1, 32, out + ch, channels);
}
} // namespace vosk
