#include "tests/plugins/mpeg/Layer1StreamWriter.h"

#include "plugins/common/MpegHeader.h"

#include <random>

namespace mpegtest
{
namespace
{
// Appends values most significant bit first, adding a byte whenever bit is back at 0; a count of 0
// writes nothing.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& out) : bytes(out) {}
    void write(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            if (bit == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>(((value >> i) & 1) << (7 - bit));
            bit = (bit + 1) & 7;
        }
    }

private:
    std::vector<uint8_t>& bytes;
    int bit = 0;
};

uint32_t headerBits(const Layer1StreamSettings& s)
{
    // The layer bits 3 mean Layer I, and the protection bit is inverted: 0 says that a CRC
    // follows.
    return 0xffe00000u | s.version << 19 | 3u << 17 | (s.crc ? 0u : 1u) << 16 | s.bitrateIndex << 12
           | s.sampleRateIndex << 10 | s.mode << 6 | s.modeExtension << 4;
}

// ISO/IEC 11172-3 CRC-16 (polynomial 0x8005, initial value 0xFFFF) carried on over `count` bits
// of bytes from bit `first` on.
unsigned crc16(unsigned crc, const std::vector<uint8_t>& bytes, std::size_t first, std::size_t count)
{
    for (std::size_t bit = first; bit < first + count; ++bit)
    {
        const unsigned in = (bytes[bit / 8] >> (7 - bit % 8)) & 1u;
        const unsigned top = (crc >> 15) & 1u;
        crc = (crc << 1) & 0xffff;
        if (top != in)
            crc ^= 0x8005;
    }
    return crc;
}
} // namespace

std::vector<uint8_t> writeLayer1Stream(const Layer1StreamSettings& s)
{
    const uint32_t bits = headerBits(s);
    const auto header = quellor::MpegHeader::fromBits(bits);
    const int channels = header.channels();
    // In joint stereo, subbands from bound on share their samples between channels: extensions 0
    // to 3 give 4, 8, 12 and 16. Other modes use 32, so nothing is shared.
    const int bound = s.mode == 1 ? static_cast<int>(s.modeExtension + 1) * 4 : 32;
    // Seeding with the header makes equal settings produce equal streams.
    std::mt19937 random(bits);
    std::vector<uint8_t> stream;
    for (int frame = 0; frame < 40; ++frame)
    {
        std::vector<uint8_t> bytes;
        BitWriter out(bytes);
        out.write(bits, 32);
        const int crcBits = s.crc ? 16 : 0;
        // Holds the place of the CRC until the allocations are known.
        out.write(0, crcBits);
        int budget = header.frameLength() * 8 - 32 - crcBits;
        int allocation[2][32] = {};
        // A shared subband has one 4-bit allocation: stereo with bound 8 takes 4 * (16 + 24) = 160
        // bits.
        budget -= 4 * (bound * channels + (32 - bound));
        // Fill the frame's bits with random allocations, lowest subbands first, as an encoder would.
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
            {
                // Stays within 0 to 14, as 15 is a forbidden allocation.
                const int wanted = static_cast<int>(random() % 15);
                const int users = sb < bound ? 1 : channels;
                // A shared subband still needs a 6-bit scale factor per channel but one set of 12
                // samples: allocation 3 in stereo costs 2 * 6 + 12 * 4 = 60 bits.
                const int cost = wanted == 0 ? 0 : users * 6 + 12 * (wanted + 1);
                if (cost <= budget)
                {
                    allocation[ch][sb] = wanted;
                    budget -= cost;
                }
            }
        // The copy lets the scale factor loop see shared subbands as used in both channels.
        for (int sb = bound; sb < 32; ++sb)
            allocation[1][sb] = allocation[0][sb];
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
                out.write(static_cast<unsigned>(allocation[ch][sb]), 4);
        if (s.crc)
        {
            // The header's last 16 bits, then the allocations after the CRC field.
            const auto allocationBits = static_cast<std::size_t>(4 * (bound * channels + (32 - bound)));
            // Starting at bit 48 skips the CRC field itself, bits 32 to 47.
            const unsigned crc = crc16(crc16(0xffff, bytes, 16, 16), bytes, 48, allocationBits);
            bytes[4] = static_cast<uint8_t>(crc >> 8);
            bytes[5] = static_cast<uint8_t>(crc);
        }
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                if (allocation[ch][sb])
                    out.write(4 + random() % 40, 6);
        for (int slot = 0; slot < 12; ++slot)
            for (int sb = 0; sb < 32; ++sb)
                for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
                    if (allocation[ch][sb])
                    {
                        const int nb = allocation[ch][sb] + 1;
                        // All ones is not a valid sample code.
                        out.write(random() % ((1u << nb) - 1), nb);
                    }
        // The budget keeps the content within the frame, so this only adds zero bytes.
        bytes.resize(static_cast<size_t>(header.frameLength()), 0);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}
} // namespace mpegtest
