#pragma once

#include "plugins/codec_mpa/layers/IVoskDecoder.h"
#include "plugins/codec_mpa/layers/Layer3Private.h"

namespace vosk
{
// Decodes MPEG audio layer III frames: MPEG-1, MPEG-2 and MPEG-2.5.
class L3Decoder : public IVoskDecoderInt, private Layer3Private
{
public:
    void reset() override;
    int decodeFrame(MpegBitReader* bits, const quellor::MpegHeader* header, float* out, int* count) override;

private:
    // Silence of the frame's full length after a filterbank reset; the frame still counts as decoded.
    int silence(float* out, int* count);
    bool decodeMainData(int granules, int channels);
    // Runs the granule's subband samples through the filterbank into out, interleaved by channel.
    void synthesizeGranule(int channels, float* out);
};
} // namespace vosk
