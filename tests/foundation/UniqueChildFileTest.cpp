/*
 * Checks which free name getUniqueChildFile picks for a folder with given contents, numbered with
 * an underscore or by JUCE's own search.
 */
#include "foundation/files/UniqueChildFile.h"

#include <gtest/gtest.h>

namespace
{
// A fresh folder in the test's HOME holding empty files of the given names.
juce::File folderHolding(std::initializer_list<const char*> names)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("unique");
    // The cases share one folder, so files left from the case before would count as taken names.
    folder.deleteRecursively();
    folder.createDirectory();
    for (const auto* name : names)
        folder.getChildFile(name).create();
    return folder;
}
} // namespace

TEST(UniqueChildFile, NumberedNamesCountOnFromTheirTrailingNumber)
{
    struct Case
    {
        std::initializer_list<const char*> present;
        const char* name;
        const char* expected;
    };
    // Mix_3 counts on to 4, or to 5 when Mix_4 is taken too. Mix_ has no digits and goes to Mix_1,
    // while _5 has nothing before the underscore, so it is kept whole and becomes _5_2. A free
    // name comes back unchanged.
    const Case cases[] = {
        {{"Mix"}, "Mix", "Mix_2"},       {{"Mix", "Mix_2"}, "Mix", "Mix_3"}, {{"Mix_3"}, "Mix_3", "Mix_4"},
        {{"Mix_"}, "Mix_", "Mix_1"},     {{"_5"}, "_5", "_5_2"},             {{"Mix_a"}, "Mix_a", "Mix_a_2"},
        {{"Mix_3", "Mix_4"}, "Mix_3", "Mix_5"}, {{"Other"}, "Mix", "Mix"},
    };
    for (const auto& c : cases)
    {
        const auto folder = folderHolding(c.present);
        EXPECT_EQ(getUniqueChildFile(folder, c.name, "", true, false), folder.getChildFile(c.expected)) << c.name;
    }
}

TEST(UniqueChildFile, TheExtensionFollowsTheNumber)
{
    const auto folder = folderHolding({"Track.mp3", "Track_2.mp3"});
    EXPECT_EQ(getUniqueChildFile(folder, "Track", ".mp3", true, false), folder.getChildFile("Track_3.mp3"));
    // Only the full name counts as taken: Track.mp3 does not block Track.wav.
    EXPECT_EQ(getUniqueChildFile(folder, "Track", ".wav", true, false), folder.getChildFile("Track.wav"));
}

TEST(UniqueChildFile, NotNumberedGivesJucesNonexistentChild)
{
    const auto folder = folderHolding({"Mix.vrk"});
    for (const bool brackets : {false, true})
    {
        const auto expected = folder.getNonexistentChildFile("Mix", ".vrk", brackets);
        // Neither call creates the file, so both see the same folder and must agree.
        EXPECT_EQ(getUniqueChildFile(folder, "Mix", ".vrk", false, brackets), expected);
        EXPECT_FALSE(expected.exists());
    }
    EXPECT_EQ(getUniqueChildFile(folder, "Mix", ".vrk", false, true).getFileName(), "Mix(2).vrk");
}
