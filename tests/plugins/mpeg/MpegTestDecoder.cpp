/*
 * Decodes a list of frames into one run of samples. The first frame's header picks the layer
 * decoder and the channel count, and that one decoder then takes all frames in order, so state it
 * keeps carries over from frame to frame.
 */
#include "tests/plugins/mpeg/MpegTestDecoder.h"

#include "plugins/codec_mpa/layers/L1Decoder.h"
#include "plugins/codec_mpa/layers/L2Decoder.h"
#include "plugins/codec_mpa/layers/L3Decoder.h"

#include <memory>

namespace mpegtest
{
namespace
{
std::unique_ptr<vosk::IVoskDecoderInt> decoderFor(unsigned layer)
{
    if (layer == 1)
        return std::make_unique<vosk::L1Decoder>();
    if (layer == 2)
        return std::make_unique<vosk::L2Decoder>();
    return std::make_unique<vosk::L3Decoder>();
}
} // namespace

Decoded decodeFrames(const std::vector<Frame>& frames)
{
    Decoded result;
    if (frames.empty())
        return result;
    std::unique_ptr<vosk::IVoskDecoderInt> decoder;
    // Room for 1152 samples in each of two channels, the most a layer II or III frame holds.
    std::vector<float> buffer(2304);
    for (const Frame& frame : frames)
    {
        vosk::MpegBitReader bits(frame.bytes.data(), frame.bytes.size());
        const unsigned high = bits.read(16);
        const auto header = quellor::MpegHeader::fromBits(high << 16 | bits.read(16));
        if (!decoder)
        {
            decoder = decoderFor(header.layer);
            decoder->reset();
            result.channels = header.channels();
        }
        // The CRC word is read only to move the reader past it; its value is not compared.
        if (header.isValid() && header.protection == 0)
            bits.read(16);
        int count = 0;
        if (decoder->decodeFrame(&bits, &header, buffer.data(), &count) != 0 || count == 0)
            ++result.failedFrames;
        // count starts at 0 for each frame, so a frame that gives nothing adds nothing, not even
        // silence.
        result.samples.insert(result.samples.end(), buffer.begin(), buffer.begin() + count);
    }
    return result;
}
} // namespace mpegtest
