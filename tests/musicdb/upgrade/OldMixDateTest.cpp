/*
 * Checks parseOldMixDate, which turns a stored date text into milliseconds and gives 0 when a
 * field is missing or malformed.
 */
#include "musicdb/upgrade/OldMixDate.h"

#include <gtest/gtest.h>

TEST(OldMixDateTest, FiveFieldsInLocalTimeElseZero)
{
    // An unknown month name counts as January: 1200148200000 is 12 January 2008, 14:30. The
    // numbers are UTC times, so they hold where local time equals UTC.
    const struct
    {
        juce::String text;
        juce::int64 milliseconds;
    } cases[] = {
        {"12 Mar 2008 14.30", 1205332200000},
        {"  1   Dec\t1999  0.05", 944006700000},
        {"12 mar 2008 14.30", 1200148200000},                                // names compare with case
        {"12 " + juce::String::repeatedString("x", 300) + " 2008 14.30", 1200148200000}, // any length
        {"12 Mar 2008 14:30", 0},                                            // no minutes
        {"12 Mar 2008 14 .30", 0},
        {"12 Mar 2008", 0},
        {"Mar 12 2008 14.30", 0},
        {"", 0},
    };
    for (const auto& [text, milliseconds] : cases)
        EXPECT_EQ(parseOldMixDate(text), milliseconds) << text;
}

TEST(OldMixDateTest, MonthNamesPassThroughTheCurrentLanguage)
{
    // JUCE takes ownership of the mappings. While they are set, the English "Mar" is an unknown
    // name and falls back to January.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(juce::String::fromUTF8("\"Mar\" = \"M\xc3\xa4rz\""), false));
    EXPECT_EQ(parseOldMixDate(juce::String::fromUTF8("12 M\xc3\xa4rz 2008 14.30")), 1205332200000);
    EXPECT_EQ(parseOldMixDate("12 Mar 2008 14.30"), 1200148200000);
    juce::LocalisedStrings::setCurrentMappings(nullptr);
}
