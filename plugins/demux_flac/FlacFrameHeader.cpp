/*
 * Decides whether a run of bytes is a FLAC frame header that belongs to this stream.
 * parseFlacFrameHeader takes the fields in stored order through HeaderBytes and drops a candidate
 * with an unusable code, another sample rate or a wrong CRC. acceptFlacFrameHeader also requires
 * the frame to follow the last accepted one, which it tracks in the instance. The sync code is not
 * tested here, so the bytes passed in must start with it.
 */
#include "plugins/demux_flac/FlacFrameHeader.h"

#include <bit>
#include <optional>

namespace quellor
{
namespace
{
// Indexed by the four-bit code. Code 0 is refused, and codes 6 and 7 store their size in the
// header, so takeBlockSize never looks up these zeros.
constexpr std::uint32_t codedBlockSizes[16] = {0,   192,  576,  1152, 2304, 4608,  0,     0,
                                               256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
constexpr std::uint32_t codedSampleRates[12] = {0,     88200, 176400, 192000, 8000,  16000,
                                                22050, 24000, 32000,  44100,  48000, 96000};

// The header bytes after the first four, taken in order; every take is checked against the bytes
// at hand first.
class HeaderBytes
{
public:
    HeaderBytes(const std::uint8_t* bytes, int available) : bytes(bytes), available(available) {}

    // Joins the bytes with the most significant first. A take that does not fit leaves the
    // position unchanged.
    std::optional<std::uint32_t> take(int count)
    {
        if (position + count > available)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[position++];
        return value;
    }

    int consumed() const { return position; }

private:
    const std::uint8_t* bytes;
    int available;
    int position = 4;
};

// The frame or sample number in its extended UTF-8 form of at most maxBytes bytes.
std::optional<std::uint64_t> takeCodedNumber(HeaderBytes& header, int maxBytes)
{
    const auto first = header.take(1);
    if (!first)
        return std::nullopt;
    // The leading one bits of the first byte give the length of the whole number; none means a
    // single byte below 128.
    const int length = std::countl_one(std::uint8_t(*first));
    if (length == 0)
        return *first;
    // One leading bit marks a continuation byte, which cannot come first, and eight leave no valid
    // length.
    if (length == 1 || length == 8 || length > maxBytes)
        return std::nullopt;
    // Keeps the payload bits below the length marker. For C4 80 the length is 2, the first byte
    // gives 4 and the second adds six zero bits: 256.
    std::uint64_t value = *first & (0x7Fu >> length);
    for (int i = 1; i < length; ++i)
    {
        const auto next = header.take(1);
        if (!next || (*next & 0xC0) != 0x80)
            return std::nullopt;
        value = value << 6 | (*next & 0x3F);
    }
    return value;
}

std::optional<std::uint32_t> takeBlockSize(HeaderBytes& header, int code)
{
    if (code == 6 || code == 7)
    {
        const auto stored = header.take(code == 6 ? 1 : 2);
        // The size is stored less one, so a byte of 255 means 256 samples.
        return stored ? std::optional(*stored + 1) : std::nullopt;
    }
    return code == 0 ? std::nullopt : std::optional(codedBlockSizes[code]);
}

std::optional<std::uint32_t> takeSampleRate(HeaderBytes& header, int code)
{
    if (code < 12)
        return codedSampleRates[code];
    const auto stored = header.take(code == 12 ? 1 : 2);
    if (!stored)
        return std::nullopt;
    // Code 12 stores kHz in one byte; 13 stores Hz and 14 tens of Hz in two, so 4410 under code 14
    // is 44100. The caller has already refused code 15.
    return code == 12 ? *stored * 1000 : code == 13 ? *stored : *stored * 10;
}
} // namespace

std::optional<FlacFrameHeader> parseFlacFrameHeader(const StreamFormat& format, const std::uint8_t* bytes,
                                                   int available)
{
    if (available < 4)
        return std::nullopt;
    const bool variableBlocking = (bytes[1] & 1) != 0;
    const int blockSizeCode = bytes[2] >> 4;
    const int sampleRateCode = bytes[2] & 15;
    // Rate code 0 leaves the rate to STREAMINFO, so nothing in the header could be compared.
    if (sampleRateCode == 0 || sampleRateCode == 15 || (bytes[3] & 1) != 0)
        return std::nullopt;

    HeaderBytes header(bytes, available);
    // Variable blocking codes a sample number, which may take seven bytes; fixed blocking codes a
    // frame number of at most six.
    const auto number = takeCodedNumber(header, variableBlocking ? 7 : 6);
    if (!number)
        return std::nullopt;
    const auto blockSize = takeBlockSize(header, blockSizeCode);
    if (!blockSize)
        return std::nullopt;
    const auto sampleRate = takeSampleRate(header, sampleRateCode);
    if (!sampleRate || float(*sampleRate) != format.sampleRate)
        return std::nullopt;
    const auto crc = header.take(1);
    // The CRC byte comes last, so the count less one covers all header bytes before it, including
    // the first four.
    if (!crc || *crc != flacCrc8(bytes, header.consumed() - 1))
        return std::nullopt;
    // Frame 3 of a fixed stream with 4096 samples per packet starts at 12288. The frame's own
    // block size is not used, as the last frame may be shorter.
    const std::int64_t firstSample = std::int64_t(variableBlocking ? *number : *number * format.framesPerPacket);
    return FlacFrameHeader{firstSample, *blockSize, !variableBlocking, header.consumed()};
}

int acceptFlacFrameHeader(FlacInstance& flac, const std::uint8_t* bytes, int available)
{
    const StreamFormat& format = flac.format;
    const auto header = parseFlacFrameHeader(format, bytes, available);
    if (!header)
        return 0;
    // A fixed-blocking stream may end with a shorter frame, and only there.
    if (header->fixedBlocking && header->blockSize != format.framesPerPacket &&
        header->firstSample + std::int64_t(format.framesPerPacket) < format.frameCount)
        return 0;

    // The first frame found starts the index: it must lie within the stream's first half second.
    const bool continues = flac.sampleIndex.empty()
                               ? header->firstSample < std::int64_t(format.sampleRate / 2)
                               : header->firstSample == flac.lastFrameSample + std::int64_t(flac.lastBlockSize);
    if (!continues)
        return 0;
    // Stored only after all tests have passed, so a refused candidate does not disturb the
    // sequence. After a frame at 8192 with 4096 samples, only 12288 is accepted. The caller has to
    // add the frame to sampleIndex; while that is empty, the next candidate is judged as a first
    // frame.
    flac.lastFrameSample = header->firstSample;
    flac.lastBlockSize = header->blockSize;
    return header->length;
}

std::uint8_t flacCrc8(const std::uint8_t* bytes, int count)
{
    std::uint8_t crc = 0;
    for (int i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        // Shifts out the top bit first and applies the polynomial x^8 + x^2 + x + 1 whenever that
        // bit was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = std::uint8_t((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}
} // namespace quellor
