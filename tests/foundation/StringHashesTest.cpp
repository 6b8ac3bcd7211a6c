#include "foundation/files/StringHashes.h"

#include <gtest/gtest.h>

// Expected values come from the hashes' definitions worked independently (signed bytes, sign-filling
// shifts); the textbook forms give the second column where they differ.
TEST(StringHashes, OneAtATimeTakesBytesAsSigned)
{
    EXPECT_EQ(oneAtATimeHash(1, "a"), 0xca2e9442u);
    EXPECT_EQ(oneAtATimeHash(4, "1000"), 0x6db0087cu);
    EXPECT_EQ(oneAtATimeHash(2, "\xc3\xa9"), 0xf5aca6aeu); // textbook: ae8600ef
    EXPECT_EQ(oneAtATimeHash(0, ""), 0u);
}

TEST(StringHashes, ElfTakesBytesAsSignedAndShiftsWithSignFill)
{
    EXPECT_EQ(elfHash("1000"), 0x34330u);
    EXPECT_EQ(elfHash("\xc3\xa9"), 0x2d9u);         // textbook: cd9
    EXPECT_EQ(elfHash("abcdefghij"), 0x545569au);   // textbook: abaa66a
    EXPECT_EQ(elfHash(""), 0u);
}

TEST(StringHashes, HexTextsAreLowerCaseWithoutLeadingZeros)
{
    EXPECT_EQ(oneAtATimeHashHex("a"), "ca2e9442");
    EXPECT_EQ(elfHashHex("1000"), "34330");
    EXPECT_EQ(elfHashHex("0"), "30");
    EXPECT_EQ(elfHashHex(""), "0");
}

TEST(StringHashes, OneAtATimeHexHashesOnlyAsManyBytesAsUtf16Units)
{
    // "é" is one unit but two UTF-8 bytes: only the first byte is hashed.
    EXPECT_EQ(oneAtATimeHashHex(juce::String::fromUTF8("\xc3\xa9")), "5b35b65a");
    EXPECT_EQ(elfHashHex(juce::String::fromUTF8("\xc3\xa9")), "2d9");
}

TEST(StringHashes, SurrogatePairsAreEncodedUnitByUnit)
{
    // U+1F600 is D83D DE00: hashed as ED A0 BD ED B8 80, the one-at-a-time form over its first two bytes.
    const auto grinning = juce::String::fromUTF8("\xf0\x9f\x98\x80");
    EXPECT_EQ(oneAtATimeHashHex(grinning), "a73fb895");
    EXPECT_EQ(elfHashHex(grinning), "16bb800");
    EXPECT_EQ(pathHash64(grinning), 0xd83dull * 101 + 0xde00);
}

TEST(StringHashes, PathHash64IsJuceStyleOverUtf16Units)
{
    EXPECT_EQ(pathHash64("C:\\Music\\a.mp3"), 0x5e8b517e152c2ed1ull);
    EXPECT_EQ(pathHash64("/music/a.mp3"), 0x8d250520579a5cceull);
    EXPECT_EQ(pathHash64(""), 0u);
}
