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
    // Slots of subband samples waiting for the filterbank, and where their output goes, interleaved
    // by channel. Unused lanes keep finite values: zeros, or those of the batch before.
    struct SlotBatch
    {
        SubbandLanes lanes;
        int slots;
        float* out;
    };

    bool decodeMainData(int granules, int channels);
    void synthesizeGranule(int channels, SlotBatch& batch);
};
} // namespace vosk
