/*
 * Locates FLAC frames by their headers, forwards to build the seek index and backwards to find
 * where the stream ends. The forward search hands each sync candidate to acceptFlacFrameHeader,
 * which updates lastFrameSample and lastBlockSize, and an accepted frame then goes into
 * sampleIndex and offsetIndex, which grow in step. The backward search only parses headers and
 * leaves that state alone. Both move the one shared reader, so extending the index first returns
 * to resumePosition.
 */
#include "plugins/demux_flac/FlacFrameScan.h"

#include "plugins/demux_flac/FlacFrameHeader.h"

#include <algorithm>

namespace quellor
{
namespace
{
constexpr std::int64_t searchWindow = 100000;
constexpr int chunkSize = 4096;
constexpr int tailChunkSize = 16384;
constexpr std::int64_t tailSearchWindow = 4 * tailChunkSize;

// The mask drops the low bit of the second byte, the blocking strategy, so FF F8 and FF F9 both
// match. Two bytes are read, which is why the loops stop at got - 1.
bool isFrameSync(const std::uint8_t* bytes)
{
    return bytes[0] == 0xFF && (bytes[1] & 0xFE) == 0xF8;
}

// Must follow a successful acceptFlacFrameHeader, whose lastFrameSample it records. The skip
// counts from the frame's start: a frame at 5000 with a minimum size of 1200 resumes the search at
// 6200.
void acceptFrame(FlacInstance& flac, std::int64_t position, int headerLength)
{
    flac.sampleIndex.push_back(flac.lastFrameSample);
    flac.offsetIndex.push_back(position);
    flac.reader->setPosition(position + (flac.minFrameSize != 0 ? std::int64_t(flac.minFrameSize) : headerLength));
}
} // namespace

bool findNextFlacFrame(FlacInstance& flac)
{
    SeekableReadInterface& reader = *flac.reader;
    const std::int64_t length = reader.getLength();
    const std::int64_t start = reader.getPosition();
    const std::int64_t end = std::min(start + searchWindow, length);
    // Each chunk reaches one header further than the positions it examines, so a header that
    // straddles two chunks is seen whole.
    std::uint8_t chunk[chunkSize + maximumFlacFrameHeaderSize];
    for (std::int64_t chunkStart = start; chunkStart < end; chunkStart += chunkSize)
    {
        const int wanted = int(std::min<std::int64_t>(std::size(chunk), length - chunkStart));
        if (reader.setPosition(chunkStart) != chunkStart)
            return false;
        const int got = std::max(reader.read(chunk, wanted), 0);
        const int positions = int(std::min<std::int64_t>({chunkSize, end - chunkStart, got - 1}));
        for (int i = 0; i < positions; ++i)
        {
            if (!isFrameSync(chunk + i))
                continue;
            const int available = std::min(got - i, maximumFlacFrameHeaderSize);
            if (const int headerLength = acceptFlacFrameHeader(flac, chunk + i, available); headerLength > 0)
            {
                acceptFrame(flac, chunkStart + i, headerLength);
                return true;
            }
        }
        // wanted already stops at the end of the file, so a shorter read is a failure, and going
        // on would step over bytes never examined.
        if (got < wanted)
            return false;
    }
    return false;
}

std::optional<std::int64_t> findFlacStreamEnd(FlacInstance& flac)
{
    SeekableReadInterface& reader = *flac.reader;
    const StreamFormat& format = flac.format;
    const std::int64_t length = reader.getLength();
    const std::int64_t lowest = std::max(flac.audioStart, length - tailSearchWindow);
    std::uint8_t chunk[tailChunkSize + maximumFlacFrameHeaderSize];
    for (std::int64_t chunkEnd = length; chunkEnd > lowest; chunkEnd -= tailChunkSize)
    {
        const std::int64_t chunkStart = std::max(lowest, chunkEnd - tailChunkSize);
        const int wanted = int(std::min<std::int64_t>(length, chunkEnd + maximumFlacFrameHeaderSize) - chunkStart);
        if (reader.setPosition(chunkStart) != chunkStart)
            return std::nullopt;
        const int got = std::max(reader.read(chunk, wanted), 0);
        for (int i = int(std::min<std::int64_t>(chunkEnd - chunkStart, got - 1)) - 1; i >= 0; --i)
        {
            if (!isFrameSync(chunk + i))
                continue;
            // Parsed without acceptance: a jump to the tail has no preceding frame to continue
            // from, and the forward scan's last frame must stay as it is.
            const auto header = parseFlacFrameHeader(format, chunk + i, std::min(got - i, maximumFlacFrameHeaderSize));
            // A frame number means samples only by the fixed block size, which the last frame may
            // undercut but never exceed.
            if (header && (!header->fixedBlocking ||
                           (format.framesPerPacket != 0 && header->blockSize <= format.framesPerPacket)))
                return header->firstSample + std::int64_t(header->blockSize);
        }
    }
    return std::nullopt;
}

void extendFlacIndex(FlacInstance& flac, std::int64_t frame)
{
    // The index must reach a frame starting at or after the wanted sample, so that the entry
    // before it is known to be the one containing it.
    const auto holdsFrame = [&] { return !flac.sampleIndex.empty() && flac.sampleIndex.back() >= frame; };
    if (holdsFrame())
        return;
    flac.reader->setPosition(flac.resumePosition);
    while (!holdsFrame() && findNextFlacFrame(flac))
    {
    }
    flac.resumePosition = flac.reader->getPosition();
    // Also reached when the sample lies inside the last frame: if that starts at 40960 with 4096
    // samples, asking for 43000 runs out of frames and caps the count at 45056. The minimum only
    // ever shortens the stream.
    if (!holdsFrame())
        flac.format.frameCount =
            std::min(flac.format.frameCount, flac.lastFrameSample + std::int64_t(flac.lastBlockSize));
}
} // namespace quellor
