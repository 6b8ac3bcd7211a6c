// Damaged MPEG audio frame streams: every entry of the container either refuses or works within
// the data, whatever the damage. Run under the address and undefined-behaviour sanitizers.
#include "tests/plugins/mp3/Mp3ContainerHarness.h"
#include "tests/support/FileBytes.h"

#include <random>

using namespace quellor;

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Damage = void (*)(Bytes&, std::mt19937&);

// Encodes two seconds as VBR and as CBR with lame, damages a copy of the bytes with one of five
// functions under 30 fixed seeds, and opens the result. Refused streams are skipped; opened ones
// are prepared, given a decoder, then queried, sought and read at random places. One generator per
// seed drives both the damage and the later calls, so a failing seed can be repeated. This helper
// picks the offsets and needs a non-empty buffer, because it subtracts one from the size.
std::size_t anywhere(const Bytes& bytes, std::mt19937& random)
{
    return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
}

void flipBits(Bytes& bytes, std::mt19937& random)
{
    // Two flips can hit the same bit and cancel out, so 200 is an upper limit on changed bits.
    for (int i = 0; i < 200; ++i)
        bytes[anywhere(bytes, random)] ^= std::uint8_t(1u << (random() % 8));
}

void cutFrames(Bytes& bytes, std::mt19937& random)
{
    for (int i = 0; i < 6; ++i)
    {
        const std::size_t at = anywhere(bytes, random);
        // The end is capped at the last byte, which therefore survives and keeps the buffer
        // non-empty for the next pick. With 1000 bytes, a start of 900 and a length of 300, bytes
        // 900 to 998 go and 901 remain.
        bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                    bytes.begin() + std::ptrdiff_t(std::min(bytes.size() - 1, at + random() % 600)));
    }
}

void insertJunk(Bytes& bytes, std::mt19937& random)
{
    for (int i = 0; i < 8; ++i)
    {
        Bytes junk(random() % 50);
        // Extra 0xff bytes make the junk resemble the start of a frame header.
        for (auto& byte : junk)
            byte = std::uint8_t(random() % 4 == 0 ? 0xff : random());
        bytes.insert(bytes.begin() + std::ptrdiff_t(anywhere(bytes, random)), junk.begin(), junk.end());
    }
}

void truncate(Bytes& bytes, std::mt19937& random)
{
    // Adding one gives a size from 1 up to the present one, never zero.
    bytes.resize(anywhere(bytes, random) + 1);
}

// Headers whose fields would size or divide: zero and reserved bit rates, free format, MPEG 2.5
// layers I and II, wild Xing and VBRI fields, all at the frame positions.
void rewriteHeaders(Bytes& bytes, std::mt19937& random)
{
    for (std::size_t i = 0; i + 40 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] >= 0xe0 && random() % 12 == 0)
        {
            // The OR keeps the sync bits set, so the position still looks like a header while
            // version, layer and CRC bits vary.
            bytes[i + 1] = std::uint8_t(0xe0 | random());
            bytes[i + 2] = std::uint8_t(random());
            std::fill(bytes.begin() + std::ptrdiff_t(i + 4), bytes.begin() + std::ptrdiff_t(i + 40),
                      std::uint8_t(random()));
        }
}

struct DamageCase
{
    const char* name;
    Damage damage;
};

class Mp3ContainerCorrupt : public Mp3ContainerHarness, public testing::WithParamInterface<DamageCase>
{
protected:
    // Everything the host and a decoder would do with the stream.
    void exercise(std::mt19937& random)
    {
        prepareFully();
        const StreamFormat stream = format();
        // A failed assertion leaves exercise alone; the calling test goes on to the next seed.
        ASSERT_GT(stream.framesPerPacket, 0u);
        void* decoder = nullptr;
        mp3.createDecoder(&host, instance, 0, &decoder);
        for (int i = 0; i < 20; ++i)
        {
            // Gives frames from -2000 to frameCount + 2999, so seeks before the start and past the
            // end are covered too.
            const std::int64_t frame = std::int64_t(random() % std::uint64_t(stream.frameCount + 5000)) - 2000;
            std::uint64_t start = 0, end = 0;
            mp3.getByteRange(instance, frame, random() % 100000, &start, &end);
            EXPECT_LE(start, end);
            EXPECT_LE(end, reader->bytes.size());
            mp3.seek(instance, frame, int(random() % 12));
            for (const ReferencePacket& packet : readPackets(3))
                EXPECT_LE(packet.position + packet.size, std::int64_t(reader->bytes.size()));
        }
        mp3.seek(instance, 0, 0);
        EXPECT_LE(readPackets().size(), reader->bytes.size() / 24) << "every packet a frame of at least 24 bytes";
    }
};

const DamageCase damages[] = {{"random bit flips", flipBits},     {"cut frames", cutFrames},
                              {"junk between frames", insertJunk}, {"truncation", truncate},
                              {"rewritten headers", rewriteHeaders}};
} // namespace

TEST_P(Mp3ContainerCorrupt, OpensOrRefusesAndStaysWithinTheData)
{
    int opened = 0;
    const std::vector<std::string> vbr{"-V", "3", "--resample", "48"}, cbr{"-b", "128", "--resample", "48"};
    for (const auto& options : {vbr, cbr})
    {
        const juce::File file = encodeWithLame(options, 2.0);
        ASSERT_TRUE(file.existsAsFile());
        const Bytes original = fileBytes(file);
        for (std::uint32_t seed = 1; seed <= 30; ++seed)
        {
            std::mt19937 random(seed);
            Bytes damaged = original;
            GetParam().damage(damaged, random);
            if (open(damaged) != nullptr)
            {
                exercise(random);
                ++opened;
            }
        }
    }
    // A container that refused everything would otherwise pass; at most 60 streams can open.
    EXPECT_GE(opened, 10) << "enough damaged streams open to exercise the container";
}

// Test names may not contain spaces, so the index stands in for the case name.
INSTANTIATE_TEST_SUITE_P(Damage, Mp3ContainerCorrupt, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::to_string(info.index); });
