/*
 * Checks a sorter that reorders a JUCE string array in place and returns, for each new position,
 * the index the text had before.
 */
#include "musicdb/collation/IcuStringSorter.h"

#include <gtest/gtest.h>

TEST(IcuStringSorter, SortsByTheLibraryCollationAndReturnsTheFormerIndices)
{
    const IcuStringSorter sorter("en");
    juce::StringArray texts{"10 Years", "9 Lives", "Zoo", "#1 Hits", "--", "...Baby", "track 10", "track 2"};
    const auto indices = sorter.sort(texts);
    EXPECT_EQ(texts, juce::StringArray({"...Baby", "track 2", "track 10", "Zoo", "#1 Hits", "9 Lives", "10 Years", "--"}))
        << "leading punctuation skipped, letters before digits, numbers by value, no letter or digit last";
    // "...Baby" stood at index 5 and is now first, so the list starts with 5; "--" stood at 4 and
    // is now last.
    EXPECT_EQ(indices, (std::vector<int>{5, 7, 6, 2, 3, 1, 0, 4}));
}

// Texts that differ only in leading punctuation compare equal, so the sorted texts show the order.
TEST(IcuStringSorter, EqualTextsKeepTheirOrder)
{
    const IcuStringSorter sorter("en");
    const juce::StringArray spellings{"Baby", "...Baby", "-Baby", "(Baby", "Apple"};
    juce::StringArray texts;
    std::vector<int> expected;
    // i * 7 modulo 5 runs through 0, 2, 4, 1, 3, so the 60 texts hold each spelling 12 times, well
    // scattered.
    for (int i = 0; i < 60; ++i)
        texts.add(spellings[(i * 7) % spellings.size()]);
    // Builds the stable order by hand: the indices of "Apple" ascending, then those of the equal
    // "Baby" spellings. This must happen before the sort rearranges the texts.
    for (const bool apple : {true, false})
        for (int i = 0; i < texts.size(); ++i)
            if ((texts[i] == "Apple") == apple)
                expected.push_back(i);
    EXPECT_EQ(sorter.sort(texts), expected);

    juce::StringArray twins{"Twin", "Twin"};
    EXPECT_EQ(sorter.sort(twins), (std::vector<int>{0, 1}));

    juce::StringArray empty;
    EXPECT_TRUE(sorter.sort(empty).empty());
}

TEST(IcuStringSorter, TextsBeyondTheBasicPlaneSortWithTheRest)
{
    const IcuStringSorter sorter("en");
    // The symbol takes two UTF-16 units, so the text sorts under "Clef" only if the pair is
    // handled as one character.
    juce::StringArray texts{juce::String::fromUTF8("\xF0\x9D\x84\x9E Clef"), "Bass", "Alto"};
    EXPECT_EQ(sorter.sort(texts), (std::vector<int>{2, 1, 0}))
        << "a leading symbol outside the basic plane is skipped like punctuation";
}

TEST(IcuStringSorter, ALocaleIcuCannotServeRefusesTheSorter)
{
    EXPECT_THROW(IcuStringSorter(juce::String::repeatedString("x", 200)), std::exception);
}
