/*
 * Pins the byte scrambling of the stored format: which key character meets which byte, and that a
 * second pass restores the input. Two helpers run the filter in a Boost output chain and in an
 * input chain, and the tests compare their results. Zero bytes come out as the key characters
 * themselves, which makes the order of the key indices visible.
 */
#include "mixmodel/document/MixDocumentObfuscatorFilter.h"

#include <boost/iostreams/filtering_stream.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// The key is part of the stored format: every mix ever saved was scrambled with it.
const std::string storedKey = std::string("Vq7Kx2RmZ9tLp4WcH") + '\0';

std::string scrambleThroughOutput(const std::string& bytes, unsigned startIndex)
{
    std::ostringstream sink;
    {
        // The stream's destructor closes the chain and flushes what the filter still holds, so the
        // sink must not be read before this block ends.
        boost::iostreams::filtering_ostream out;
        out.push(MixDocumentScrambler(7, startIndex));
        out.push(sink);
        out << bytes;
    }
    return sink.str();
}

std::string scrambleThroughInput(const std::string& bytes, unsigned startIndex)
{
    std::istringstream source(bytes);
    boost::iostreams::filtering_istream in;
    in.push(MixDocumentScrambler(5, startIndex));
    in.push(source);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The key characters that scrambling zero bytes reveals, as key indices.
std::vector<int> keyIndicesOf(const std::string& scrambledZeros)
{
    std::vector<int> indices;
    // The key's characters are all different, so find gives one clear index. A byte that is not in
    // the key would show up as -1.
    for (const char byte : scrambledZeros)
        indices.push_back(static_cast<int>(storedKey.find(byte)));
    return indices;
}
} // namespace

TEST(MixDocumentObfuscatorFilter, IndexRunsInStepsOfTwoFromTheStartAndWraps)
{
    const std::string zeros(11, '\0');
    // The index moves by two before it is used: start 0 gives 2 first, and after 16 comes 18,
    // which wraps to 0.
    EXPECT_EQ(keyIndicesOf(scrambleThroughOutput(zeros, 0)), (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 0, 2, 4}));
    EXPECT_EQ(keyIndicesOf(scrambleThroughOutput(zeros, 14)), (std::vector<int>{16, 0, 2, 4, 6, 8, 10, 12, 14, 16, 0}));
    // A 35-byte blob starts at 35 % 18 = 17: its first byte takes index 1.
    EXPECT_EQ(keyIndicesOf(scrambleThroughOutput(zeros, 35)), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 1, 3}));
}

TEST(MixDocumentObfuscatorFilter, OddStartsPassEveryNinthByteAndEvenStartsNone)
{
    const std::string bytes(90, 'x');
    for (unsigned start = 0; start < 18; ++start)
    {
        const std::string scrambled = scrambleThroughOutput(bytes, start);
        int unchanged = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            unchanged += scrambled[i] == bytes[i] ? 1 : 0;
        // Odd starts visit the nine odd indices, among them 17, where the key holds the zero
        // character that leaves a byte as it is: 90 / 9 = 10 bytes. Even starts stay on the even
        // indices and miss it.
        EXPECT_EQ(unchanged, start % 2 == 1 ? 10 : 0) << "start " << start;
    }
}

TEST(MixDocumentObfuscatorFilter, IsItsOwnInverseInBothDirectionsAcrossBufferBoundaries)
{
    std::string bytes;
    // 37 is odd, so the low byte of i * 37 takes all 256 values within 256 steps, zero and the
    // high ones included.
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>(i * 37));
    for (const unsigned start : {0u, 5u, 17u})
    {
        const std::string scrambled = scrambleThroughOutput(bytes, start);
        EXPECT_NE(scrambled, bytes);
        EXPECT_EQ(scrambleThroughInput(scrambled, start), bytes);
        EXPECT_EQ(scrambleThroughInput(bytes, start), scrambled);
    }
}
