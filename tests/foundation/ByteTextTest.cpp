/*
 * Tests the text form that keeps UTF-8 bytes in a wide string, one byte per character. Text is
 * converted with toByteText, stored through serializeByteText and turned back with fromByteText.
 * The tests check the conversion alone, then the exact bytes in narrow XML, then a round trip
 * through each archive kind.
 */
#include "foundation/serialization/ByteText.h"
#include "tests/support/ArchiveKinds.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
// Its characters outside ASCII take two or three bytes each, so the byte text is longer than the
// text itself.
const juce::String sample = juce::String::fromUTF8("Ça – 日本 ♫");

// An element holding one byte text, as the mix's records keep theirs.
struct Holder
{
    std::wstring bytes;

    template <class Archive>
    void serialize(Archive& archive, unsigned)
    {
        archiving::serializeByteText(archive, "Text", bytes);
    }
};
} // namespace

TEST(ByteText, HoldsTheUtf8BytesOnePerCharacterAndDecodesBack)
{
    const std::wstring bytes = archiving::toByteText(sample);
    const std::string utf8 = sample.toStdString();
    ASSERT_EQ(bytes.size(), utf8.size());
    // Going through unsigned char keeps bytes from 0x80 up positive; a signed char such as C3
    // would otherwise widen to a negative value.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        EXPECT_EQ(bytes[i], static_cast<wchar_t>(static_cast<unsigned char>(utf8[i])));
    EXPECT_EQ(archiving::fromByteText(bytes), sample);
    // A foreign character above one byte counts as its own UTF-8.
    EXPECT_EQ(archiving::fromByteText(L"x\u00c3\u00a9\u266b"), juce::String::fromUTF8("x\xc3\xa9\xe2\x99\xab"));
}

TEST(ByteText, NarrowXmlStoresTheBytesAsTheyAreAndReadsThemBackInTheCLocale)
{
    // Guards the test's premise: the bytes above 127 have to pass without help from a UTF-8
    // locale.
    ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    Holder written{archiving::toByteText(sample)};
    std::stringstream stream;
    {
        auto writer = archiving::openNarrowXmlWriter(stream, 0);
        writer << boost::serialization::make_nvp("Holder", written);
    }
    // The XML must hold the plain UTF-8 of the sample, not each byte encoded a second time.
    EXPECT_NE(stream.str().find("<Text>" + sample.toStdString() + "</Text>"), std::string::npos);
    Holder read;
    {
        auto reader = archiving::openNarrowXmlReader(stream, 0);
        reader >> boost::serialization::make_nvp("Holder", read);
    }
    EXPECT_EQ(read.bytes, written.bytes);
}

template <class Kind>
class ByteTextKinds : public ::testing::Test
{
};
using ArchiveKinds = ::testing::Types<NarrowXmlKind, WideXmlKind, BinaryKind>;
TYPED_TEST_SUITE(ByteTextKinds, ArchiveKinds);

TYPED_TEST(ByteTextKinds, EveryArchiveKindRoundTripsTheBytes)
{
    Holder written{archiving::toByteText(sample)};
    typename TypeParam::Stream stream;
    {
        auto writer = TypeParam::openWriter(stream, 0);
        writer << boost::serialization::make_nvp("Holder", written);
    }
    Holder read;
    {
        auto reader = TypeParam::openReader(stream, 0);
        reader >> boost::serialization::make_nvp("Holder", read);
    }
    // Comparing the decoded text covers the whole path, from the sample to the bytes, through the
    // archive and back.
    EXPECT_EQ(archiving::fromByteText(read.bytes), sample);
}
