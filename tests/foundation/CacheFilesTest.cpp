/*
 * Pins down how the path of a cache file is built from a cache kind, a music file's path and its
 * size. The extension and the relative path are checked alone first, then the joined path, whose
 * expected values take their folder from getDataFolderPath, so they hold wherever the data root
 * lies. A nonzero size needs no file behind the path; a size of 0 makes the lookup consult the
 * disk, so that test writes a real file below the home folder.
 */
#include "foundation/files/CacheFiles.h"
#include "foundation/files/DataFolders.h"

#include <gtest/gtest.h>

namespace
{
juce::File writeFileOfSize(const juce::File& file, size_t size)
{
    file.getParentDirectory().createDirectory();
    juce::MemoryBlock bytes(size, true);
    EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
    return file;
}

juce::File scratchFolder()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("scratch");
}
} // namespace

TEST(CacheFiles, ExtensionsOfTheTwoCacheKindsOnly)
{
    EXPECT_EQ(getCacheFileExtension(0), ".str");
    EXPECT_EQ(getCacheFileExtension(1), ".dat");
    EXPECT_EQ(getCacheFileExtension(2), "");
    EXPECT_EQ(getCacheFileExtension(-1), "");
}

TEST(CacheFiles, RelativePathTakesDigitsOfTheSizeHashesAndTheNameHash)
{
    // One name with three sizes: the last part stays ca2e9442 while the two folder digits follow
    // the size. Even -1 gives a well-formed path.
    EXPECT_EQ(getCacheFileRelativePath("a", 1000), "c/0/ca2e9442");
    EXPECT_EQ(getCacheFileRelativePath("a", 0), "b/0/ca2e9442");
    EXPECT_EQ(getCacheFileRelativePath("a", -1), "f/1/ca2e9442");
}

TEST(CacheFiles, CachePathJoinsFolderRelativePathPathHashAndExtension)
{
    EXPECT_EQ(getCacheFilePath(0, "/music/a.mp3", 1000),
              getDataFolderPath(0) + "/c/0/ca2e9442.8d250520579a5cce.str");
    EXPECT_EQ(getCacheFilePath(1, "/music/a.mp3", 1000),
              getDataFolderPath(1) + "/c/0/ca2e9442.8d250520579a5cce.dat");
    // Kind 2 has a data folder but no cache extension, so the path ends at the path hash, without
    // a trailing dot.
    EXPECT_EQ(getCacheFilePath(2, "/music/a.mp3", 1000),
              getDataFolderPath(2) + "/c/0/ca2e9442.8d250520579a5cce");
}

TEST(CacheFiles, KindWithoutDataFolderGivesNoPath)
{
    EXPECT_EQ(getCacheFilePath(4, "/music/a.mp3", 1000), "");
    EXPECT_EQ(getCacheFilePath(-1, "/music/a.mp3", 1000), "");
}

TEST(CacheFiles, SizeZeroUsesTheFilesOwnSizeOrZeroWhenMissing)
{
    const auto file = writeFileOfSize(scratchFolder().getChildFile("a.mp3"), 1000);
    EXPECT_EQ(getCacheFilePath(0, file.getFullPathName(), 0), getCacheFilePath(0, file.getFullPathName(), 1000));

    const auto missing = scratchFolder().getChildFile("gone.mp3").getFullPathName();
    // A missing file counts as size 0, hence the same b/0 folders as the relative path of "a" with
    // size 0 above.
    EXPECT_TRUE(getCacheFilePath(0, missing, 0).startsWith(getDataFolderPath(0) + "/b/0/"));
    EXPECT_FALSE(juce::File(getDataFolderPath(0)).exists()) << "computing a path creates nothing";
}

TEST(CacheFiles, SameNameAndSizeInTwoFoldersDifferOnlyInThePathHash)
{
    const auto first = getCacheFilePath(0, "/one/track.flac", 1234);
    const auto second = getCacheFilePath(0, "/two/track.flac", 1234);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.upToLastOccurrenceOf("/", true, false), second.upToLastOccurrenceOf("/", true, false));
    // Cuts the name hash out of a full path: ca2e9442.8d250520579a5cce.str gives ca2e9442.
    const auto nameHash = [](const juce::String& path) {
        return path.fromLastOccurrenceOf("/", false, false).upToFirstOccurrenceOf(".", false, false);
    };
    EXPECT_EQ(nameHash(first), nameHash(second));
}

TEST(CacheFiles, NameIsTakenWithoutFolderAndLastExtension)
{
    // Just the last extension goes, so x.tar.gz is hashed as x.tar. The slash and dot around the
    // expected part make it match whole path segments.
    EXPECT_TRUE(getCacheFilePath(0, "/m.d/x.tar.gz", 5).contains("/" + getCacheFileRelativePath("x.tar", 5) + "."));
    // The dot in the folder m.d must not be taken for the start of an extension when the name
    // itself has none.
    EXPECT_TRUE(getCacheFilePath(0, "/m.d/x", 5).contains("/" + getCacheFileRelativePath("x", 5) + "."));
}
