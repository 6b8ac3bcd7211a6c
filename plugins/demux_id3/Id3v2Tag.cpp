/*
 * Parses the ID3v2 tag in front of the audio and finds where its content really ends.
 * readTagHeader() checks the header and stores version, stated end and unsynchronisation in the
 * Id3Instance; an UnsyncReader confined to the stated end then feeds a FrameWalk, which passes
 * short text frames to reportTextFrame() and skips the others. The walk needs no frame count: it
 * stops at the first thing that is not a complete frame and leaves the reader there, and the
 * padding is measured from that point.
 */
#include "plugins/demux_id3/Id3v2Tag.h"

#include "plugins/common/ByteOrder.h"
#include "plugins/common/ByteReaders.h"
#include "plugins/demux_id3/Id3TextFrame.h"
#include "plugins/demux_id3/Id3v22Ids.h"
#include "plugins/demux_id3/TrailingTags.h"
#include "plugins/demux_id3/UnsyncReader.h"

#include <algorithm>
#include <cstring>

namespace quellor
{
namespace
{
constexpr std::int64_t tagHeaderSize = 10;
constexpr std::int64_t footerSize = 10;
constexpr std::uint32_t largestReportedFrame = 1023;
constexpr int zeroChunk = 4096;

// Tag header flags.
constexpr std::uint8_t unsynchronisationFlag = 0x80;
constexpr std::uint8_t extendedHeaderFlag = 0x40; // compression in version 2.2
constexpr std::uint8_t footerFlag = 0x10;


// Each byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257. The bytes must be below 0x80, or
// their top bits would run into the neighbouring group; both callers check this first.
std::uint32_t synchsafe(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 21 | std::uint32_t(bytes[1]) << 14 | std::uint32_t(bytes[2]) << 7 | bytes[3];
}

// Version 2.4 sizes are synchsafe, but some writers left plain big-endian sizes, which show
// themselves by a byte of 0x80 or more.
std::uint32_t version24Size(const std::uint8_t* bytes)
{
    // 00 00 01 7F has no high byte and reads as 255, while 00 00 01 80 reads as plain 384.
    const bool plain = std::any_of(bytes, bytes + 4, [](std::uint8_t byte) { return byte >= 0x80; });
    return plain ? std::uint32_t(bigEndianValue(bytes, 4)) : synchsafe(bytes);
}

// Zero padding fails this test, which is how the frame walk notices that the frames are over.
bool isIdCharacter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// How a frame's flags change the way it is read.
struct FrameLayout
{
    int extraBytes = 0; // between the header and the text, counted in the frame size
    bool skipped = false; // compressed or encrypted
    bool unsynchronised = false;
};

FrameLayout layoutOf(int version, std::uint8_t flags)
{
    FrameLayout layout;
    if (version == 3)
    {
        layout.extraBytes = (flags & 0x80 ? 4 : 0) + (flags & 0x40 ? 1 : 0) + (flags & 0x20 ? 1 : 0);
        layout.skipped = (flags & 0xC0) != 0;
    }
    else if (version == 4)
    {
        layout.extraBytes = (flags & 0x40 ? 1 : 0) + (flags & 0x04 ? 1 : 0) + (flags & 0x01 ? 4 : 0);
        layout.skipped = (flags & 0x0C) != 0;
        layout.unsynchronised = (flags & 0x02) != 0;
    }
    return layout;
}

class FrameWalk
{
public:
    FrameWalk(Id3Instance& id3, ITag* tags, UnsyncReader& in) : id3(id3), tags(tags), in(in) {}

    // The extended header; false when it ends the tag's parsing.
    bool readExtendedHeader();
    // One frame; false ends the walk, with the reader where that frame began.
    bool readFrame();

private:
    int headerLength() const { return id3.version == 2 ? 6 : 10; }
    // Counts raw file bytes. Under unsynchronisation a frame can take up more of them than its
    // size says; the read or skip itself then fails at the reader's end.
    bool fits(std::int64_t count) const { return in.position() + count <= in.end(); }
    bool readExact(std::uint8_t* bytes, int count) { return in.read(bytes, count) == count; }
    bool reportContent(std::uint32_t id, std::uint32_t size, int extraBytes);

    Id3Instance& id3;
    ITag* tags;
    UnsyncReader& in;
};

bool FrameWalk::readExtendedHeader()
{
    const std::int64_t headerEnd = in.position();
    std::uint8_t bytes[10];
    if (id3.version == 3)
    {
        if (!readExact(bytes, 10) || std::uint32_t(bigEndianValue(bytes, 4)) < 6)
            return false;
        const std::uint32_t size = std::uint32_t(bigEndianValue(bytes, 4));
        const bool flagged = bytes[4] != 0 || bytes[5] != 0;
        // A version 2.3 size leaves out its own four bytes. Size 6 is therefore the ten bytes just
        // read, and size 10 adds the four that are skipped below.
        if ((size == 6 && !flagged) || (size == 10 && flagged))
        {
            id3.extendedPadding = std::uint32_t(bigEndianValue(bytes + 6, 4));
            return !flagged || in.skip(4);
        }
    }
    else if (readExact(bytes, 4))
    {
        const std::uint32_t size = version24Size(bytes);
        // A version 2.4 size includes its own four bytes, already read, so a size of 6 leaves 2 to
        // skip.
        if (size >= 6 && headerEnd + size < in.end())
            return in.skip(size - 4);
    }
    // Not understood: the frames start right after the tag header.
    in.restartAt(headerEnd);
    return true;
}

bool FrameWalk::readFrame()
{
    const std::int64_t frameStart = in.position();
    std::uint8_t header[10];
    const int idLength = id3.version == 2 ? 3 : 4;
    if (!fits(headerLength()) || !readExact(header, headerLength()) ||
        !std::all_of(header, header + idLength, isIdCharacter))
    {
        // The failed attempt may have consumed bytes; going back makes the reader's position the
        // end of the last good frame, where the padding search starts.
        in.restartAt(frameStart);
        return false;
    }
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    FrameLayout layout;
    if (id3.version == 2)
    {
        id = tagIdOfVersion22Frame(reinterpret_cast<const std::uint8_t(&)[3]>(header));
        size = std::uint32_t(bigEndianValue(header + 3, 3));
    }
    else
    {
        std::memcpy(&id, header, 4); // first character in the lowest byte
        size = id3.version == 4 ? version24Size(header + 4) : std::uint32_t(bigEndianValue(header + 4, 4));
        layout = layoutOf(id3.version, header[9]);
    }
    if (!fits(layout.extraBytes) || !fits(size))
    {
        in.restartAt(frameStart);
        return false;
    }
    // A frame can be unsynchronised by itself in a tag that is not, so the tag's setting is saved
    // here and put back after the content, before the next header is read.
    const bool tagUnsynchronised = in.isUnsynchronising();
    in.setUnsynchronising(tagUnsynchronised || layout.unsynchronised);
    // The upper limit also keeps the content within the fixed buffer of reportContent().
    const bool reported = tags != nullptr && !layout.skipped && header[0] == 'T' && size >= 1 &&
                          size <= largestReportedFrame;
    const bool read = reported ? reportContent(id, size, layout.extraBytes) : in.skip(size);
    in.setUnsynchronising(tagUnsynchronised);
    if (!read)
        in.restartAt(frameStart);
    return read;
}

// Reads the frame's content (checked to lie before the stated end) and reports its text.
bool FrameWalk::reportContent(std::uint32_t id, std::uint32_t size, int extraBytes)
{
    std::uint8_t content[largestReportedFrame + 2] = {};
    if (!readExact(content, int(size)))
        return false;
    // The extra bytes are part of the size. If they use it up, the length is zero or negative and
    // reportTextFrame() reports nothing.
    reportTextFrame(*tags, id, id3.version, content + extraBytes, int(size) - extraBytes);
    return true;
}

// The ID3v2 header at the tag start; false when there is no usable one.
bool readTagHeader(Id3Instance& id3, std::uint8_t& flags)
{
    SeekableReadInterface& reader = *id3.reader;
    std::uint8_t header[tagHeaderSize];
    if (reader.getLength() < id3.tagStart + tagHeaderSize || reader.setPosition(id3.tagStart) != id3.tagStart ||
        reader.read(header, int(tagHeaderSize)) != tagHeaderSize || std::memcmp(header, "ID3", 3) != 0)
        return false;
    const std::uint8_t version = header[3];
    flags = header[5];
    if (version < 2 || version > 4 || (version == 2 && (flags & extendedHeaderFlag) != 0) ||
        std::any_of(header + 6, header + 10, [](std::uint8_t byte) { return byte >= 0x80; }))
        return false;
    const bool footer = version == 4 && (flags & footerFlag) != 0;
    // The size excludes the header and footer: a tag at 0 with size 257 ends at 267, or at 277
    // with a footer. A truncated file cuts it to the file's length.
    id3.statedEnd = std::min(id3.tagStart + tagHeaderSize + synchsafe(header + 6) + (footer ? footerSize : 0),
                             reader.getLength());
    // Set only after every check has passed, because a non-zero version is what marks the tag as
    // present.
    id3.version = version;
    id3.unsynchronised = (flags & unsynchronisationFlag) != 0;
    return true;
}

// Where the padding after the last frame ends. Padding that an old encoder filled with its own
// marker counts as padding to the stated end.
std::int64_t paddingEnd(Id3Instance& id3, std::int64_t walkEnd)
{
    SeekableReadInterface& reader = *id3.reader;
    // The walk reads ahead into its buffer, so the shared reader is usually past walkEnd and must
    // be put back.
    reader.setPosition(walkEnd);
    const std::int64_t end = skipZeroBytes(reader, id3.statedEnd - walkEnd);
    if (end < id3.statedEnd && end + 6 <= reader.getLength() && bytesAt(reader, end, "MP3ext", 6))
        return id3.statedEnd;
    return end;
}
} // namespace

std::int64_t skipZeroBytes(SeekableReadInterface& reader, std::int64_t limit)
{
    const std::int64_t start = reader.getPosition();
    const std::int64_t end = std::min(start + limit, reader.getLength());
    std::uint8_t chunk[zeroChunk];
    for (std::int64_t position = start; position < end;)
    {
        const int got = reader.read(chunk, int(std::min<std::int64_t>(zeroChunk, end - position)));
        if (got <= 0)
            break;
        const std::uint8_t* nonZero = std::find_if(chunk, chunk + got, [](std::uint8_t byte) { return byte != 0; });
        // The chunk index is added to the chunk's file position: index 10 in a chunk read at 4396
        // gives 4406.
        if (nonZero != chunk + got)
            return position + (nonZero - chunk);
        position += got;
    }
    return end;
}

void readId3v2Tag(Id3Instance& id3, ITag* tags, AudioPluginManagerInterface& host)
{
    std::uint8_t flags = 0;
    if (!readTagHeader(id3, flags))
        return;
    UnsyncReader in(*id3.reader, id3.tagStart + tagHeaderSize, id3.statedEnd);
    in.setUnsynchronising(id3.unsynchronised);
    FrameWalk walk(id3, tags, in);
    // In version 2.2 the same bit means compression, and readTagHeader() has already refused such
    // tags.
    if (id3.version != 2 && (flags & extendedHeaderFlag) != 0 && !walk.readExtendedHeader())
        return;
    while (walk.readFrame())
    {
    }
    id3.scanEnd = paddingEnd(id3, in.position());
    const std::int64_t frameHeaderLength = id3.version == 2 ? 6 : 10;
    // A gap of up to one frame header is too short for another frame and is not logged: with a
    // stated end of 1000 in version 2.3, a scan end of 990 passes and 989 is logged. A ten-byte
    // footer also stays within this allowance.
    if (id3.scanEnd + frameHeaderLength < id3.statedEnd)
        host.log(L"ID3 V2.%u read failed at 0x%X. Stated length: 0x%X.", unsigned(id3.version),
                 unsigned(id3.scanEnd), unsigned(id3.statedEnd));
}
} // namespace quellor
