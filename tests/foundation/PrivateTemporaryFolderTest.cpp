#include "foundation/osal/PrivateTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// Each call makes a folder of its own, below the system's temporary folder, that only its owner may enter.
TEST(PrivateTemporaryFolder, EachCallMakesAnOwnerOnlyFolderOfItsOwn)
{
    const juce::File first = osal::createPrivateTemporaryFolder("vantrelle-test-");
    const juce::File second = osal::createPrivateTemporaryFolder("vantrelle-test-");
    ASSERT_TRUE(first.isDirectory());
    ASSERT_TRUE(second.isDirectory());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.getParentDirectory(), juce::File::getSpecialLocation(juce::File::tempDirectory));
    EXPECT_TRUE(first.getFileName().startsWith("vantrelle-test-"));

    struct stat info{};
    ASSERT_EQ(stat(first.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    first.deleteRecursively();
    second.deleteRecursively();
}

TEST(PrivateTemporaryFolder, APrefixInAFolderThatCannotBeMadeGivesNoFolder)
{
    EXPECT_EQ(osal::createPrivateTemporaryFolder("no-such-folder/inner-"), juce::File());
}
