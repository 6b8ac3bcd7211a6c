/*
 * Cuts an MPEG audio file held in memory into frames, each with its own copy of its bytes. The
 * walk starts behind a leading ID3v2 tag and stops before a 128-byte tag at the tail. At each
 * position four bytes are read as a header, which either yields a length to jump by or moves the
 * walk on by one byte. Only the first frame found is tested for being an info frame.
 */
#include "tests/plugins/mpeg/MpegFrameSplitter.h"

#include "plugins/common/MpegHeader.h"

#include <cstring>

namespace mpegtest
{
namespace
{
uint32_t bigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

size_t skipId3v2(const std::vector<uint8_t>& file)
{
    if (file.size() < 10 || std::memcmp(file.data(), "ID3", 3) != 0)
        return 0;
    // Each size byte carries seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257.
    const size_t size = size_t{file[6]} << 21 | size_t{file[7]} << 14 | size_t{file[8]} << 7 | file[9];
    // The size counts neither the ten-byte header nor the ten-byte footer that flag 0x10
    // announces.
    return 10 + size + ((file[5] & 0x10) ? 10 : 0);
}

bool sameStream(const quellor::MpegHeader& a, const quellor::MpegHeader& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRateIndex == b.sampleRateIndex;
}

// Free format: the frame runs to the next header of the same stream with the same bitrate index.
size_t freeFormatLength(const std::vector<uint8_t>& file, size_t start, const quellor::MpegHeader& header)
{
    // Starting past the header's own four bytes keeps it from matching itself.
    for (size_t p = start + 4; p + 4 <= file.size(); ++p)
    {
        const auto next = quellor::MpegHeader::fromBits(bigEndian32(&file[p]));
        if (next.isValid() && sameStream(header, next) && next.bitrateIndex == 0)
            return p - start;
    }
    return file.size() - start;
}

bool isInfoFrame(const std::vector<uint8_t>& frame, const quellor::MpegHeader& header)
{
    if (header.layer != 3)
        return false;
    const size_t sideInfo = header.isMpeg1() ? (header.channels() == 1 ? 17 : 32) : (header.channels() == 1 ? 9 : 17);
    // The tag follows the side information: 4 + 32 = 36 for MPEG-1 stereo without a CRC, 4 + 2 +
    // 17 = 23 for MPEG-1 mono with one.
    const size_t tag = 4 + (header.protection == 0 ? 2 : 0) + sideInfo;
    const auto has = [&frame](size_t at, const char* text) {
        return frame.size() >= at + 4 && std::memcmp(&frame[at], text, 4) == 0;
    };
    return has(tag, "Xing") || has(tag, "Info") || has(36, "VBRI");
}
} // namespace

std::vector<Frame> splitFrames(const std::vector<uint8_t>& file)
{
    size_t end = file.size();
    if (end >= 128 && std::memcmp(&file[end - 128], "TAG", 3) == 0)
        end -= 128;
    std::vector<Frame> frames;
    size_t p = skipId3v2(file);
    bool first = true;
    while (p + 4 <= end)
    {
        const auto header = quellor::MpegHeader::fromBits(bigEndian32(&file[p]));
        if (!header.isValid())
        {
            ++p;
            continue;
        }
        size_t length = header.bitrateIndex == 0 ? freeFormatLength(file, p, header) : static_cast<size_t>(header.frameLength());
        if (length < 4) // a header whose version has no such bit rate: not a frame
        {
            ++p;
            continue;
        }
        // A cut-off last frame claims more bytes than remain, and the free-format search runs on
        // through a trailing tag; both stop at end.
        length = std::min(length, end - p);
        Frame frame{std::vector<uint8_t>(file.begin() + static_cast<long>(p), file.begin() + static_cast<long>(p + length))};
        if (!(first && isInfoFrame(frame.bytes, header)))
            frames.push_back(std::move(frame));
        first = false;
        p += length;
    }
    return frames;
}
} // namespace mpegtest
