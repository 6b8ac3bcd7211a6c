#include "foundation/text/FileUrl.h"

#include <gtest/gtest.h>

TEST(FileUrl, PrefixMatchesExactlyAtTheStart)
{
    EXPECT_TRUE(hasFileUrlPrefix("file://localhost/home/me/a.mp3"));
    EXPECT_FALSE(hasFileUrlPrefix("FILE://LOCALHOST/home/me/a.mp3"));
    EXPECT_FALSE(hasFileUrlPrefix("file:///home/me/a.mp3"));
    EXPECT_FALSE(hasFileUrlPrefix("http://host/file://localhost/a.mp3"));
    EXPECT_FALSE(hasFileUrlPrefix(""));
}

TEST(FileUrl, LocationsBecomePathsBelowTheRoot)
{
    const struct
    {
        const char* location;
        const char* path;
    } cases[] = {
        {"file://localhost/home/me/My%20Song.mp3", "/home/me/My Song.mp3"},
        {"FILE://LOCALHOST/data/a%2Fb", "/data/a/b"},                 // prefix in any case; %2F a plain slash
        {"Music/My%20Song.mp3", "Music/My Song.mp3"},                // no prefix: decoded as a whole
        {"x file://localhost/m/a.mp3", "/m/a.mp3"},                  // from the first occurrence on
        {"file://localhost/m/%e2%82%ac%2x%4", "/m/\u20ac%2x%4"},     // lower-case hex; bad escapes kept
        {"file://localhost/m/50%", "/m/50%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUrlToPath(juce::CharPointer_UTF8(c.location)), juce::CharPointer_UTF8(c.path)) << c.location;
}

TEST(FileUrl, NonAsciiNamesDecodeCompletely)
{
    // Raw and escaped characters beyond ASCII: the UTF-8 form is longer than the character count.
    const juce::String location = juce::CharPointer_UTF8("file://localhost/m/Bj%C3%B6rk \xc3\xa9t\xc3\xa9 %E2%80%93 J%C3%B3ga.mp3");
    EXPECT_EQ(fileUrlToPath(location), juce::String(juce::CharPointer_UTF8("/m/Bj\xc3\xb6rk \xc3\xa9t\xc3\xa9 \xe2\x80\x93 J\xc3\xb3ga.mp3")));
}
