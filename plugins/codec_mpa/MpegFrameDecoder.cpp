#include "plugins/codec_mpa/MpegFrameDecoder.h"

#include "plugins/codec_mpa/MpegBitReader.h"
#include "plugins/common/MpegHeader.h"

#include <stdexcept>

namespace quellor
{
void MpegFrameDecoder::configure(const std::uint8_t* bytes, unsigned length)
{
    if (length == 0)
    {
        if (layerDecoder)
            layerDecoder->reset();
        return;
    }
    MpegBitReader bits(bytes, int(length));
    const MpegHeader header = MpegHeader::fromBits(bits.readHeaderBits());
    if (length < 4 || !header.isValid())
        throw std::runtime_error("Unsupported MPEG Header");
    std::unique_ptr<vosk::IVoskDecoderInt> made = factory(header.layer);
    if (!made)
        throw std::runtime_error("Unsupported MPEG Layer");
    layerDecoder = std::move(made);
    layerDecoder->reset();
}

int MpegFrameDecoder::decodeFrame(const std::uint8_t* packet, int length, float* out, int* count)
{
    *count = 0;
    if (!layerDecoder)
        return 1;
    MpegBitReader bits(packet, length);
    const MpegHeader header = MpegHeader::fromBits(bits.readHeaderBits());
    if (header.isValid() && header.protection == 0)
        bits.read(16); // the CRC is not verified
    return layerDecoder->decodeFrame(&bits, &header, out, count);
}
} // namespace quellor
