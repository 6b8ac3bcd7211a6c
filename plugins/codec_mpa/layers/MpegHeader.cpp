/*
 * Splits a 32-bit frame header by shifts and masks. Any word is accepted; isValid is the separate
 * test for reserved values. Rates and frame length come from the raw word, so changing a split
 * field alone does not affect them.
 */
#include "plugins/codec_mpa/layers/MpegHeader.h"

#include "plugins/common/MpegFrameHeader.h"

namespace vosk
{
MpegHeader MpegHeader::fromBits(uint32_t bits)
{
    MpegHeader h;
    h.raw = bits;
    h.sync = bits >> 21;
    h.version = (bits >> 19) & 3;
    // The stored field counts down: 3 becomes layer 1, 1 becomes layer 3, and 0 becomes 4, which
    // isValid rejects.
    h.layer = 4 - ((bits >> 17) & 3);
    h.protection = (bits >> 16) & 1;
    h.bitrateIndex = (bits >> 12) & 15;
    h.sampleRateIndex = (bits >> 10) & 3;
    h.padding = (bits >> 9) & 1;
    h.privateBit = (bits >> 8) & 1;
    h.mode = (bits >> 6) & 3;
    h.modeExtension = (bits >> 4) & 3;
    h.copyright = (bits >> 3) & 1;
    h.original = (bits >> 2) & 1;
    h.emphasis = bits & 3;
    return h;
}

bool MpegHeader::isValid() const
{
    return sync == 2047 && version != 1 && layer != 4 && bitrateIndex != 15 && sampleRateIndex != 3
           && emphasis != 2;
}

int MpegHeader::sampleRate() const
{
    return quellor::MpegFrameHeader{raw}.sampleRate();
}

int MpegHeader::bitrate() const
{
    return quellor::MpegFrameHeader{raw}.bitrateKbps();
}

int MpegHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    // Only layer 3 halves its frame outside MPEG-1; layer 2 keeps 1152 samples in every version.
    return layer == 3 && !isMpeg1() ? 576 : 1152;
}

int MpegHeader::frameLength() const
{
    return static_cast<int>(quellor::MpegFrameHeader{raw}.frameLength());
}
} // namespace vosk
