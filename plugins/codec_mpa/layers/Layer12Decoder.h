#pragma once

#include "plugins/codec_mpa/layers/IVoskDecoder.h"
#include "plugins/codec_mpa/layers/VoskSynthDCT.h"

#include <memory>

namespace vosk
{
// What the layer I and II decoders share: their filterbank, the start of a frame, the joint-stereo
// bound and the synthesis of one slot of subband samples.
class Layer12Decoder : public IVoskDecoderInt
{
public:
    // Creates the filterbank on first use and clears it.
    void reset() override;

protected:
    // Sets count to 0; false for an invalid header.
    bool startFrame(const quellor::MpegHeader& header, int* count);
    // Subbands below this bound carry separate samples per channel; above it, joint stereo shares them.
    static int jointStereoBound(const quellor::MpegHeader& header, int subbands);
    // Runs a batch of slots through the filterbank, as IVoskSynth::synthesize describes.
    void synthesize(const SubbandLanes& lanes, int slots, int channels, float* out);

private:
    std::unique_ptr<VoskSynthDCT> synth;
};
} // namespace vosk
