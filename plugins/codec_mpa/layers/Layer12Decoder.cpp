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
    // Extensions 0 to 3 give 4 to 16; extension 2 gives 12, cut to 8 in an 8-subband table.
    const int bound = (header.modeExtension + 1) * 4;
    return bound < subbands ? bound : subbands;
}

void Layer12Decoder::synthesize(const SubbandLanes& lanes, int slots, int channels, float* out)
{
    synth->synthesize(lanes, slots, channels, out);
}
} // namespace vosk
