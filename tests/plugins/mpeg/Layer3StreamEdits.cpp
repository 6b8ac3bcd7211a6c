#include "tests/plugins/mpeg/Layer3StreamEdits.h"

#include "plugins/common/MpegHeader.h"

#include <algorithm>
#include <utility>

namespace mpegtest
{
namespace
{
// Header byte 3: the channel mode in its top two bits, then the mode extension.
constexpr std::uint8_t jointStereoMode = 0x40;
constexpr std::uint8_t intensityBit = 0x10; // the low bit of the mode extension

quellor::MpegHeader headerOf(const Frame& frame)
{
    return quellor::MpegHeader::fromBits(quellor::mpegHeaderBits(frame.bytes.data()));
}

// Reads the side information bit by bit from its first bit.
class SideInfoCursor
{
public:
    SideInfoCursor(std::vector<uint8_t>& bytes, std::size_t firstByte) : bytes(bytes), bit(firstByte * 8) {}

    unsigned read(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++bit)
            value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        return value;
    }

    void skip(int count) { bit += std::size_t(count); }

    void setPreviousBit() { bytes[(bit - 1) / 8] |= std::uint8_t(0x80 >> ((bit - 1) % 8)); }

    std::size_t position() const { return bit; }

    // Writes value into count bits from bit at.
    void write(std::size_t at, int count, unsigned value)
    {
        for (int i = count - 1; i >= 0; --i, ++at)
        {
            const auto mask = std::uint8_t(0x80 >> (at % 8));
            bytes[at / 8] = std::uint8_t((value >> i & 1u) != 0 ? bytes[at / 8] | mask : bytes[at / 8] & ~mask);
        }
    }

private:
    std::vector<uint8_t>& bytes;
    std::size_t bit;
};

// Mixed blocks read fewer scale factors of the first length than short blocks do; where that
// length is 0 the scale factors take the same bits and the spectrum stays where it was.
// Compression values per ISO/IEC 11172-3 (slen1) and 13818-3 (without intensity stereo).
bool firstScaleFactorLengthIsZero(unsigned compress, bool mpeg1)
{
    if (mpeg1)
        return compress < 4;
    return compress < 80 || (compress >= 400 && compress < 420) || (compress >= 500 && compress < 503);
}

// Walks one frame's granules and channels (ISO/IEC 11172-3 and 13818-3 side information) and sets
// the mixed-block flag where the block type is 2 and the spectrum would not move.
int markMixedInFrame(Frame& frame)
{
    const quellor::MpegHeader header = headerOf(frame);
    if (!header.isValid() || header.layer != 3)
        return 0;
    const bool mpeg1 = header.isMpeg1();
    const int channels = header.channels();
    SideInfoCursor cursor(frame.bytes, std::size_t(quellor::mpegHeaderSize + (header.protection == 0 ? 2 : 0)));
    cursor.skip(mpeg1 ? 9 + (channels == 1 ? 5 : 3) + 4 * channels : 8 + (channels == 1 ? 1 : 2));
    int marked = 0;
    for (int granule = 0; granule < (mpeg1 ? 2 : 1); ++granule)
        for (int channel = 0; channel < channels; ++channel)
        {
            cursor.skip(12 + 9 + 8); // part 2-3 length, big values, global gain
            const bool firstLengthZero = firstScaleFactorLengthIsZero(cursor.read(mpeg1 ? 4 : 9), mpeg1);
            if (cursor.read(1) == 0) // no window switching: tables and region counts
                cursor.skip(15 + 4 + 3);
            else
            {
                const unsigned blockType = cursor.read(2);
                if (cursor.read(1) == 0 && blockType == 2 && firstLengthZero)
                {
                    cursor.setPreviousBit();
                    ++marked;
                }
                cursor.skip(10 + 9); // tables and subblock gains
            }
            cursor.skip(mpeg1 ? 3 : 2); // pre-emphasis, scale-factor scale, count-1 table
        }
    return marked;
}
// The main data of a stream, the frames' bytes after their side information one after another, as
// the bit reservoir sees them: a byte of it is a frame and a place in that frame.
class MainDataStream
{
public:
    explicit MainDataStream(std::vector<Frame>& frames)
    {
        for (Frame& frame : frames)
        {
            const quellor::MpegHeader header = headerOf(frame);
            frameStart.push_back(bytes.size());
            const std::size_t first = std::size_t(quellor::mpegHeaderSize + (header.protection == 0 ? 2 : 0) +
                                                  header.sideInfoSize());
            for (std::size_t at = first; at < frame.bytes.size(); ++at)
                bytes.push_back({&frame, at});
        }
    }

    // Where the main data of the frame at index begins: main-data begin bytes before its own.
    std::size_t beginOf(std::size_t index, unsigned mainDataBegin) const { return frameStart[index] - mainDataBegin; }
    bool reaches(std::size_t index, unsigned mainDataBegin) const { return mainDataBegin <= frameStart[index]; }

    unsigned read(std::size_t bit, int count) const
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++bit)
            value = value << 1 | ((byteAt(bit) >> (7 - bit % 8)) & 1u);
        return value;
    }

    void write(std::size_t bit, int count, unsigned value)
    {
        for (int i = count - 1; i >= 0; --i, ++bit)
        {
            const auto mask = std::uint8_t(0x80 >> (bit % 8));
            byteAt(bit) = std::uint8_t((value >> i & 1u) != 0 ? byteAt(bit) | mask : byteAt(bit) & ~mask);
        }
    }

private:
    std::uint8_t& byteAt(std::size_t bit) const { return bytes[bit / 8].first->bytes[bytes[bit / 8].second]; }

    std::vector<std::pair<Frame*, std::size_t>> bytes;
    std::vector<std::size_t> frameStart;
};

// ISO/IEC 13818-3 scale factors per partition, by table (0-2 without, 3-5 with intensity stereo) and
// block kind (long, short, mixed).
constexpr int partitionSizes[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},     {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},   {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

struct ScaleFactorLayout
{
    int table;
    int lengths[4];
};

// The scale-factor widths that an MPEG-2 compression value gives a channel without intensity stereo.
ScaleFactorLayout normalLayout(unsigned compress)
{
    if (compress < 400)
        return {0, {int(compress >> 4) / 5, int(compress >> 4) % 5, int(compress & 15) >> 2, int(compress & 3)}};
    if (compress < 500)
    {
        const unsigned c = compress - 400;
        return {1, {int(c >> 2) / 5, int(c >> 2) % 5, int(c & 3), 0}};
    }
    const unsigned c = compress - 500;
    return {2, {int(c) / 3, int(c) % 3, 0, 0}};
}

int layoutBits(const ScaleFactorLayout& layout, int blockKind)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits += partitionSizes[layout.table][blockKind][i] * layout.lengths[i];
    return bits;
}

// An intensity compression value (the intensity half of the 9-bit field, table 3) whose scale factors
// take bits bits, with a width of at least 1 in every partition: a width of 0 would leave positions
// that the standard and mpg123 judge differently. -1 when none.
int intensityCompressTaking(int bits, int blockKind)
{
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 5; ++b)
            for (int c = 1; c <= 5; ++c)
                if (layoutBits({3, {a, b, c, 0}}, blockKind) == bits)
                    return 36 * a + 6 * b + c;
    return -1;
}

// The right channel of one MPEG-2 joint-stereo frame, found in its side information.
struct RightChannelFields
{
    unsigned mainDataBegin = 0;
    unsigned leftPart23Length = 0;
    unsigned compress = 0;
    std::size_t compressBit = 0; // where the compression field lies in the frame
    int blockKind = 0; // long, short, mixed
};

RightChannelFields readMpeg2StereoSideInfo(SideInfoCursor& cursor)
{
    RightChannelFields fields;
    fields.mainDataBegin = cursor.read(8);
    cursor.skip(2); // private bits
    for (int channel = 0; channel < 2; ++channel)
    {
        const unsigned part23Length = cursor.read(12);
        cursor.skip(9 + 8); // big values, global gain
        const std::size_t compressBit = cursor.position();
        const unsigned compress = cursor.read(9);
        int blockKind = 0;
        if (cursor.read(1) == 0)
            cursor.skip(15 + 4 + 3);
        else
        {
            const unsigned blockType = cursor.read(2);
            const unsigned mixed = cursor.read(1);
            blockKind = blockType != 2 ? 0 : mixed != 0 ? 2 : 1;
            cursor.skip(10 + 9);
        }
        if (channel == 0)
            fields.leftPart23Length = part23Length;
        else
        {
            fields.compress = compress;
            fields.compressBit = compressBit;
            fields.blockKind = blockKind;
            return fields;
        }
        cursor.skip(2);
    }
    return fields;
}

// Positions that one rule calls illegal and the other does not move one step down: mpg123 takes 7 as
// the illegal position at every rate, ISO/IEC 13818-3 the largest value of the scale factor's width.
// Positions above 14 become 14: mpg123's tables end at 15.
void makePositionsLegalForBoth(MainDataStream& mainData, std::size_t firstBit, const ScaleFactorLayout& layout,
                               int blockKind)
{
    constexpr unsigned maximumPosition = 14;
    std::size_t bit = firstBit;
    for (int partition = 0; partition < 4; ++partition)
    {
        const int width = layout.lengths[partition];
        for (int i = 0; i < partitionSizes[layout.table][blockKind][partition]; ++i, bit += std::size_t(width))
        {
            const unsigned position = std::min(mainData.read(bit, width), maximumPosition);
            const bool judgedApart = position == 7 || position == (1u << width) - 1;
            mainData.write(bit, width, judgedApart ? position - 1 : position);
        }
    }
}

bool setIntensityInMpeg2Frame(std::vector<Frame>& frames, std::size_t index, MainDataStream& mainData)
{
    Frame& frame = frames[index];
    SideInfoCursor cursor(frame.bytes, std::size_t(quellor::mpegHeaderSize));
    const RightChannelFields right = readMpeg2StereoSideInfo(cursor);
    if (!mainData.reaches(index, right.mainDataBegin))
        return false;
    const int compress = intensityCompressTaking(layoutBits(normalLayout(right.compress), right.blockKind),
                                                 right.blockKind);
    if (compress < 0)
        return false;
    // Odd and even fields pick the two intensity scales in turn.
    cursor.write(right.compressBit, 9, unsigned(compress) << 1 | unsigned(index & 1));
    frame.bytes[3] = std::uint8_t((frame.bytes[3] & 0x3f) | jointStereoMode | intensityBit);
    const ScaleFactorLayout layout{3, {compress / 36, compress % 36 / 6, compress % 6, 0}};
    const std::size_t firstBit = mainData.beginOf(index, right.mainDataBegin) * 8 + right.leftPart23Length;
    makePositionsLegalForBoth(mainData, firstBit, layout, right.blockKind);
    return true;
}
} // namespace

int setIntensityStereoMpeg1(std::vector<Frame>& frames)
{
    int changed = 0;
    for (Frame& frame : frames)
    {
        const quellor::MpegHeader header = headerOf(frame);
        if (header.isValid() && header.layer == 3 && header.isMpeg1() && header.channels() == 2 &&
            header.mode != 2 && header.protection != 0)
        {
            frame.bytes[3] = std::uint8_t((frame.bytes[3] & 0x3f) | jointStereoMode | intensityBit);
            ++changed;
        }
    }
    return changed;
}

int setIntensityStereoMpeg2(std::vector<Frame>& frames)
{
    MainDataStream mainData(frames);
    int changed = 0;
    for (std::size_t index = 0; index < frames.size(); ++index)
    {
        const quellor::MpegHeader header = headerOf(frames[index]);
        if (header.isValid() && header.layer == 3 && !header.isMpeg1() && header.channels() == 2 &&
            header.mode != 2 && header.protection != 0 && setIntensityInMpeg2Frame(frames, index, mainData))
            ++changed;
    }
    return changed;
}

int markShortBlocksMixed(std::vector<Frame>& frames)
{
    int marked = 0;
    for (Frame& frame : frames)
        marked += markMixedInFrame(frame);
    return marked;
}

std::vector<uint8_t> joinFrames(const std::vector<Frame>& frames)
{
    std::vector<uint8_t> file;
    for (const Frame& frame : frames)
        file.insert(file.end(), frame.bytes.begin(), frame.bytes.end());
    return file;
}
} // namespace mpegtest
