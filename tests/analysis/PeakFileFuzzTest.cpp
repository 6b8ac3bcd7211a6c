// Mutants of a peak file that the program wrote, fed to the loader: each loads the very peaks that
// were written or is refused and deleted; none crashes, hangs or trips the sanitizers.
#include "analysis/store/PeakData.h"
#include "analysis/store/PeakFileWriter.h"
#include "tests/analysis/PeakFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace peakfixtures;

namespace
{
constexpr int groups = 300;
constexpr int mutants = 3000;
constexpr std::int64_t fuzzKey = 8510;

// One to four damages of one kind: flipped bits, bytes overwritten, the end cut, bytes appended,
// inserted or removed.
juce::MemoryBlock mutate(const juce::MemoryBlock& original, std::mt19937& random)
{
    juce::MemoryBlock m(original);
    const auto anywhere = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const auto anyByte = [&] { return static_cast<char>(random() & 0xff); };
    const int kind = static_cast<int>(random() % 6);
    const int times = 1 + static_cast<int>(random() % 4);
    for (int t = 0; t < times && m.getSize() > 0; ++t)
    {
        switch (kind)
        {
        case 0: m[anywhere(m.getSize())] ^= static_cast<char>(1 << (random() % 8)); break;
        case 1: m[anywhere(m.getSize())] = anyByte(); break;
        case 2: m.setSize(anywhere(m.getSize())); break;
        case 3: { const char c = anyByte(); m.append(&c, 1); } break;
        case 4: { const char c = anyByte(); m.insert(&c, 1, anywhere(m.getSize())); } break;
        default: m.removeSection(anywhere(m.getSize()), 1); break;
        }
    }
    return m;
}

bool holdsPeaks(const PeakData& data, const std::vector<std::uint8_t>& peaks)
{
    for (std::size_t g = 0; g < peaks.size(); ++g)
        if (data.getAveragePeak(static_cast<double>(g * 128), 128) != peaks[g] / 256.0)
            return false;
    return true;
}
} // namespace

TEST(PeakFileFuzz, MutantsLoadTheWrittenPeaksOrAreRefused)
{
    const auto audio = makeWav("fuzzed.wav", groups * 128);
    std::vector<std::uint8_t> peaks(groups);
    for (int g = 0; g < groups; ++g)
        peaks[static_cast<std::size_t>(g)] = static_cast<std::uint8_t>((g * 37) % 251);
    ASSERT_TRUE(writePeakFile(fuzzKey, audio, peaks));
    const juce::File peakFile(peakFileOf(audio));
    juce::MemoryBlock written;
    ASSERT_TRUE(peakFile.loadFileAsData(written));

    std::mt19937 random(85);
    int refused = 0;
    for (int i = 0; i < mutants; ++i)
    {
        const juce::MemoryBlock mutant = mutate(written, random);
        ASSERT_TRUE(peakFile.replaceWithData(mutant.getData(), mutant.getSize()));
        const PeakData data(peakFile.getFullPathName(), audio);
        if (data.isLoaded())
            EXPECT_TRUE(holdsPeaks(data, peaks)) << "mutant " << i << " loaded other peaks";
        else
        {
            ++refused;
            EXPECT_FALSE(peakFile.exists()) << "mutant " << i << " refused but kept";
        }
    }
    // Most damage is caught; what loads is damage that changes nothing read (padding bits, say).
    EXPECT_GT(refused, mutants * 9 / 10);
}
