/*
 * Picks a layer decoder from the stream's first header, then parses each packet's header and
 * passes the reader on, positioned after any CRC. configure must succeed with bytes before
 * decodeFrame can work; later calls with length 0 only clear carried state, as after a seek.
 */
#include "plugins/codec_mpa/MpegFrameDecoder.h"


#include <algorithm>
#include <stdexcept>

namespace quellor
{
namespace
{
std::uint32_t readHeaderBits(vosk::MpegBitReader& bits)
{
    const std::uint32_t high = bits.read(16);
    return high << 16 | bits.read(16);
}
} // namespace

void MpegFrameDecoder::configure(const std::uint8_t* bytes, unsigned length)
{
    if (length == 0)
    {
        if (layerDecoder)
            layerDecoder->reset();
        return;
    }
    vosk::MpegBitReader bits(bytes, length);
    const auto header = MpegHeader::fromBits(readHeaderBits(bits));
    if (length < 4 || !header.isValid())
        throw std::runtime_error("Unsupported MPEG Header");
    // Made in a local first, so a layer the factory refuses leaves the held decoder in place.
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
    vosk::MpegBitReader bits(packet, static_cast<std::size_t>(std::max(length, 0)));
    const auto header = MpegHeader::fromBits(readHeaderBits(bits));
    if (header.isValid() && header.protection == 0)
        bits.read(16); // the CRC is not verified
    return layerDecoder->decodeFrame(&bits, &header, out, count);
}
} // namespace quellor
