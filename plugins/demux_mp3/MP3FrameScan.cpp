#include "plugins/demux_mp3/MP3FrameScan.h"

#include "plugins/common/ByteReaders.h"
#include "plugins/common/MpegHeader.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t lookBack = 2; // stray bytes bridged before the expected frame position
constexpr int windowSize = 8; // bytes read around each frame position
constexpr int headerFrameProbeSize = 36; // enough for a Xing, Info or VBRI marker
constexpr int vbriOffset = 32;
constexpr std::int64_t junkFooterSize = 48;
// The vendor field of the MusicMatch tag footer, 48 bytes before the end of the file: the
// block that ends in it is junk, not audio.
constexpr char junkVendor[] = "Brava Software Inc.";
constexpr int junkVendorSize = sizeof(junkVendor) - 1;
static_assert(junkVendorSize == 19);

bool isStreamHeader(const MP3Instance& mp3, const std::uint8_t* bytes)
{
    const MpegHeader header = MpegHeader::fromBits(mpegHeaderBits(bytes));
    return header.isValid() && header.headerClass() == mp3.streamClass;
}

bool startsWith(const std::uint8_t* bytes, const char* marker)
{
    return std::memcmp(bytes, marker, std::strlen(marker)) == 0;
}

bool isJunkBlock(MP3Instance& mp3, const std::uint8_t* at)
{
    SeekableReadInterface& reader = *mp3.reader;
    const std::int64_t footer = reader.getLength() - junkFooterSize;
    char vendor[junkVendorSize];
    if (mp3.scanPosition >= footer || reader.setPosition(footer) != footer ||
        reader.read(vendor, junkVendorSize) != junkVendorSize || std::memcmp(vendor, junkVendor, junkVendorSize) != 0)
        return false;
    const auto filledWith = [at](std::uint8_t value) {
        return std::all_of(at, at + 4, [value](std::uint8_t byte) { return byte == value; });
    };
    return filledWith(0) || filledWith(' ');
}

// An ID3v1 tag, a Lyrics3 tag, an APE tag footer or trailing junk where a frame should be.
bool isEndMarker(MP3Instance& mp3, const std::uint8_t* at)
{
    return startsWith(at, "TAG") || startsWith(at, "Ulti") || startsWith(at, "APET") || isJunkBlock(mp3, at);
}

// Offset in the window of the first frame of the stream's class other than the expected one at
// expected; -1 for none.
std::int64_t resynchronise(const MP3Instance& mp3, const std::uint8_t* window, std::int64_t expected)
{
    for (std::int64_t offset = 0; offset + mpegHeaderSize <= windowSize; ++offset)
        if (offset != expected && isStreamHeader(mp3, window + offset))
            return offset;
    return -1;
}

// Reads the bytes after the first frames' headers: encoders put their stream summary (Xing, Info,
// VBRI) into a frame of silence that must not be played. Nothing of it is used.
bool isHeaderFrame(SeekableReadInterface& reader, const MpegHeader& header)
{
    std::uint8_t probe[headerFrameProbeSize];
    if (remainingBytes(reader) < headerFrameProbeSize ||
        reader.read(probe, headerFrameProbeSize) != headerFrameProbeSize)
        return false;
    const std::uint8_t* sideInfoEnd = probe + header.sideInfoSize();
    return startsWith(probe + vbriOffset, "VBRI") || startsWith(sideInfoEnd, "Xing") || startsWith(sideInfoEnd, "Info");
}

void takeStreamFormat(StreamFormat& format, const MpegHeader& header)
{
    format.sampleRate = float(header.sampleRate());
    format.framesPerPacket = std::uint32_t(header.samplesPerFrame());
    format.channels = std::uint8_t(header.channels());
}

std::int64_t frameLength(const MP3Instance& mp3, const MpegHeader& header)
{
    if (header.bitrateIndex != 0)
        return header.frameLength();
    return mp3.freeFormatLength == 0 ? 0 : std::int64_t(mp3.freeFormatLength) + header.paddingBytes();
}

// The stream counts as constant bit rate while every frame has the first one's length and starts
// where the previous one ended: only then do positions follow from the frame number.
void indexAudioFrame(MP3Instance& mp3, const MpegHeader& header, std::int64_t length)
{
    if (mp3.frameIndex.empty())
    {
        mp3.firstAudioHeader = header;
        mp3.cbrFrameLength = std::uint32_t(length);
    }
    else if (length != mp3.cbrFrameLength || mp3.scanPosition != mp3.dataEnd)
        mp3.cbrFrameLength = 0;
    mp3.frameIndex.push_back(mp3.scanPosition);
    mp3.dataEnd = mp3.scanPosition + length;
}

// The reader stands after the header of the frame at scanPosition.
bool takeFrame(MP3Instance& mp3, const MpegHeader& header)
{
    bool headerFrame = false;
    if (mp3.frameIndex.empty())
    {
        takeStreamFormat(mp3.format, header);
        headerFrame = isHeaderFrame(*mp3.reader, header);
    }
    const std::int64_t length = frameLength(mp3, header);
    if (length <= mpegHeaderSize || mp3.scanPosition + length > mp3.reader->getLength())
        return false;
    if (!headerFrame)
        indexAudioFrame(mp3, header, length);
    mp3.scanPosition += length;
    return true;
}
} // namespace

bool scanNextFrame(MP3Instance& mp3)
{
    SeekableReadInterface& reader = *mp3.reader;
    const std::int64_t expected = std::min(lookBack, mp3.scanPosition);
    const std::int64_t windowStart = mp3.scanPosition - expected;
    std::uint8_t window[windowSize];
    if (reader.setPosition(windowStart) != windowStart || reader.read(window, windowSize) != windowSize)
        return false;
    std::int64_t at = expected;
    if (!isStreamHeader(mp3, window + at))
    {
        // Tags and junk are believed only once the stream has shown itself.
        if (mp3.frameIndex.size() > 1 && !mp3.endReached && isEndMarker(mp3, window + at))
        {
            mp3.endReached = true;
            return false;
        }
        at = resynchronise(mp3, window, expected);
        if (at < 0)
            return false;
        mp3.scanPosition = windowStart + at;
    }
    reader.setPosition(mp3.scanPosition + mpegHeaderSize);
    return takeFrame(mp3, MpegHeader::fromBits(mpegHeaderBits(window + at)));
}
} // namespace quellor
