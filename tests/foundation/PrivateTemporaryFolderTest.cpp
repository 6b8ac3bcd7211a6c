/*
 * Creates two folders with the same prefix, checks place, type and permissions of each, then
 * deletes both.
 */
#include "foundation/osal/PrivateTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PrivateTemporaryFolder, EachCallMakesAFreshOwnerOnlyFolderBelowTheSystemTemporaryFolder)
{
    const juce::File first = osal::createPrivateTemporaryFolder("vantrelle-test-");
    const juce::File second = osal::createPrivateTemporaryFolder("vantrelle-test-");
    for (const auto& folder : {first, second})
    {
        ASSERT_TRUE(folder.isDirectory());
        EXPECT_EQ(folder.getParentDirectory(), juce::File::getSpecialLocation(juce::File::tempDirectory));
        EXPECT_TRUE(folder.getFileName().startsWith("vantrelle-test-"));
        struct stat status{};
        // lstat describes a link itself where stat would follow it, so a link to a folder would
        // fail the next check.
        ASSERT_EQ(::lstat(folder.getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << "a real folder, never a link";
        // The mask also covers the setuid, setgid and sticky bits, which must be clear.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
    EXPECT_NE(first, second);
    first.deleteRecursively();
    second.deleteRecursively();
}
