/*
 * Compares osal::fileCreationTime with the clock for a folder made a moment ago, and expects time
 * zero for a path that does not exist.
 */
#include "foundation/osal/FileCreationTime.h"

#include <gtest/gtest.h>

TEST(FileCreationTime, ANewFolderWasCreatedJustNowAndAMissingOneHasNoTime)
{
    // Two seconds of slack on either side absorb a file system clock coarser than the system
    // clock.
    const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::seconds(2);
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("new folder");
    ASSERT_TRUE(folder.createDirectory());
    const auto created = osal::fileCreationTime(folder);
    EXPECT_GE(created, before);
    EXPECT_LE(created, juce::Time::getCurrentTime() + juce::RelativeTime::seconds(2));
    EXPECT_EQ(osal::fileCreationTime(folder.getChildFile("missing")).toMilliseconds(), 0);
}
