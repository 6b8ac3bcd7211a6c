#include "tests/plugins/mpeg/Layer3StreamEdits.h"

#include "plugins/common/MpegHeader.h"

namespace mpegtest
{
namespace
{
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
} // namespace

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
