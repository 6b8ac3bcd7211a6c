/*
 * Rows of UTF-8 bytes are run through one converter call, each row giving the expected result
 * code, the number of source bytes consumed and the UTF-16 text written. Every row is converted
 * twice, strict and lenient, and must come out the same in both modes. The converter moves the two
 * cursor variables it is given, so the test reads the stopping points back as distances from the
 * start of each buffer.
 */
#include "foundation/conversion/Utf8ToUtf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Result = Utf8ConversionResult;

struct Case
{
    const char* rule;
    std::vector<std::uint8_t> source;
    // Counted in UTF-16 units, not characters: U+1F600 needs two slots for its surrogate pair, so
    // one slot gives targetExhausted with nothing written.
    size_t targetSlots;
    Result expected;
    // Whole sequences only: for 'a', E2, 82 it is 1, because the source cursor stays in front of
    // the unfinished sequence.
    size_t consumed;
    std::u16string written;
};

const Case cases[] = {
    {"ASCII passes through", {'h', 'i'}, 4, Result::done, 2, u"hi"},
    {"two-, three- and four-byte forms", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, 4, Result::done, 9,
     u"\u00e9\u20ac\U0001F600"},
    {"overlong C0 80 is illegal", {0xC0, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"overlong three-byte NUL is illegal", {0xE0, 0x80, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"lone lead byte runs past the end", {0xC0}, 4, Result::sourceExhausted, 0, u""},
    {"truncated sequence after text stops behind the text", {'a', 0xE2, 0x82}, 4, Result::sourceExhausted, 1, u"a"},
    {"lone continuation byte is illegal", {0x80}, 4, Result::sourceIllegal, 0, u""},
    {"encoded surrogate is illegal", {0xED, 0xA0, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"code point above U+10FFFF is illegal", {0xF4, 0x90, 0x80, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"lead bytes beyond F4 are illegal", {0xF5, 0x80, 0x80, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"ASCII inside a sequence is illegal", {0xED, 0x41, 0x80}, 4, Result::sourceIllegal, 0, u""},
    {"four-byte sequence into a one-slot buffer", {0xF0, 0x9F, 0x98, 0x80}, 1, Result::targetExhausted, 0, u""},
    {"four-byte sequence into two slots", {0xF0, 0x9F, 0x98, 0x80}, 2, Result::done, 4, u"\U0001F600"},
    {"full target keeps what fitted", {'a', 'b', 'c'}, 2, Result::targetExhausted, 2, u"ab"},
};
} // namespace

TEST(Utf8ToUtf16, ReferenceConversionResultsAndCursors)
{
    for (const bool lenient : {false, true})
        for (const auto& c : cases)
        {
            std::u16string target(c.targetSlots, u'\0');
            const std::uint8_t* source = c.source.data();
            char16_t* cursor = target.data();
            const auto result =
                convertUtf8ToUtf16(source, source + c.source.size(), cursor, target.data() + target.size(), lenient);
            EXPECT_EQ(result, c.expected) << c.rule << (lenient ? " (lenient)" : "");
            EXPECT_EQ(static_cast<size_t>(source - c.source.data()), c.consumed) << c.rule;
            EXPECT_EQ(target.substr(0, static_cast<size_t>(cursor - target.data())), c.written) << c.rule;
        }
}
