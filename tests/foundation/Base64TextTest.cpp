/*
 * Tests the decoder for JUCE's Base64 text, which is a decimal byte count, a dot and then the
 * characters. Random blocks must survive encoding and decoding, and damaged texts must be refused
 * with a message while the output block stays as it was.
 */
#include "foundation/text/Base64Text.h"

#include <gtest/gtest.h>

TEST(Base64Text, DecodesWhatMemoryBlockEncodes)
{
    juce::Random random(85);
    // Covers the empty block and each remainder of the size divided by 3, where the last
    // characters are only partly used.
    for (const int size : {0, 1, 2, 3, 4, 5, 100, 4099})
    {
        juce::MemoryBlock original(static_cast<std::size_t>(size));
        random.fillBitsRandomly(original.getData(), original.getSize());
        juce::MemoryBlock decoded;
        juce::String error;
        ASSERT_TRUE(text::decodeBase64Text(original.toBase64Encoding().toStdString(), decoded, error)) << size;
        EXPECT_EQ(decoded, original) << size;
        EXPECT_TRUE(error.isEmpty());
    }
}

// JUCE's own decoder asks for the prefix's size first, whatever follows: SIZE_MAX for "-5.".
TEST(Base64Text, RefusesCountsItsCharactersDoNotCarryBeforeAllocating)
{
    const juce::MemoryBlock three("abc", 3);
    // Three bytes are 24 bits, which fill four characters of 6 bits exactly.
    const std::string valid = three.toBase64Encoding().toStdString(); // "3.????"
    const std::string body = valid.substr(2);
    // With four characters, a count of 4 would need six and a count of 2 only three. The last
    // cases keep the length right but end in a character outside the alphabet.
    for (const std::string& damaged : {std::string(""), std::string("no dot"), "-5." + body, "4294967295." + body,
                                       "18446744073709551615." + body, "+3." + body, "." + body, "4." + body,
                                       "2." + body, "3." + body.substr(1), "3." + body + "A", "3." + body.substr(1) + " ",
                                       "3." + body.substr(1) + std::string(1, '\0'), "3." + body.substr(1) + "-"})
    {
        juce::MemoryBlock bytes("kept", 4);
        juce::String error;
        EXPECT_FALSE(text::decodeBase64Text(damaged, bytes, error)) << damaged;
        EXPECT_FALSE(error.isEmpty()) << damaged;
        EXPECT_EQ(bytes, juce::MemoryBlock("kept", 4)) << damaged;
    }
}
