// The user's trash as file managers read it: files in "files", one ".trashinfo" each in "info",
// whose "Path=" line python3's URL decoding turns back into the old place.
#include "foundation/osal/Trash.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
// Each test starts without a trash folder. The files made in the home folder are not cleared, so
// the tests keep to subfolders of their own.
class TrashTest : public ::testing::Test
{
protected:
    TrashTest() { osal::userTrashFolder().deleteRecursively(); } // the test HOME is the process's

    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);

    // The content names the relative path, so a test can tell which file ended up under a given
    // trash name. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    juce::File makeFile(const juce::String& relativePath)
    {
        const auto file = home.getChildFile(relativePath);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.replaceWithText("audio of " + relativePath));
        return file;
    }
    static juce::File trashed(const juce::String& name)
    {
        return osal::userTrashFolder().getChildFile("files").getChildFile(name);
    }
    // The info file's name is the full trashed name plus the ending, such as song.2.mp3.trashinfo.
    // A file that does not exist gives an empty list.
    static juce::StringArray infoLines(const juce::String& name)
    {
        juce::StringArray lines;
        lines.addLines(osal::userTrashFolder().getChildFile("info").getChildFile(name + ".trashinfo").loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }
    // The old place that a "Path=" line names, decoded as a URL path.
    static std::string decodedPath(const juce::String& pathLine)
    {
        // The path goes in as an argument, not as part of the script, so quotes or backslashes in
        // it need no escaping.
        const auto decoded = runTool("python3", {"-c", "import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))",
                                                 pathLine.fromFirstOccurrenceOf("Path=", false, false).toStdString()});
        // Cuts the line end that print adds.
        return decoded.substr(0, decoded.find('\n'));
    }
};

TEST_F(TrashTest, AFileGoesIntoTheTrashFoldersItCreatesWithAnInfoFileNamingItsOldPlace)
{
    // Makes sure that the move below has to create the folders itself.
    ASSERT_FALSE(osal::userTrashFolder().exists());
    const auto file = makeFile(juce::String::fromUTF8("music/My song \xc3\xa9 [1] 100%.mp3"));
    const auto oldPlace = file.getFullPathName();

    ASSERT_TRUE(osal::moveToTrash(file));

    EXPECT_FALSE(file.exists());
    EXPECT_EQ(trashed(file.getFileName()).loadFileAsString(), "audio of " + file.getRelativePathFrom(home));
    const auto lines = infoLines(file.getFileName());
    // Stops here on a wrong count, since the checks below take the lines by position.
    ASSERT_EQ(lines.size(), 3) << lines.joinIntoString("\n");
    EXPECT_EQ(lines[0], "[Trash Info]");
    EXPECT_TRUE(lines[1].startsWith("Path=/"));
    EXPECT_FALSE(lines[1].containsChar(' ')) << "the path is percent-encoded: " << lines[1];
    EXPECT_EQ(decodedPath(lines[1]), oldPlace.toStdString());
    EXPECT_TRUE(std::regex_match(lines[2].toStdString(), std::regex("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d")))
        << lines[2];
}

TEST_F(TrashTest, FilesOfTheSameNameKeepApartWithTheirOwnOldPlaces)
{
    const auto first = makeFile("one/song.mp3");
    const auto second = makeFile("two/song.mp3");
    const auto firstPlace = first.getFullPathName().toStdString();
    const auto secondPlace = second.getFullPathName().toStdString();

    ASSERT_TRUE(osal::moveToTrash(first));
    ASSERT_TRUE(osal::moveToTrash(second));

    EXPECT_EQ(trashed("song.mp3").loadFileAsString(), "audio of one/song.mp3");
    // The second file gets its number before the extension, starting at 2, and its info file
    // follows the new name.
    EXPECT_EQ(trashed("song.2.mp3").loadFileAsString(), "audio of two/song.mp3");
    EXPECT_EQ(decodedPath(infoLines("song.mp3")[1]), firstPlace);
    EXPECT_EQ(decodedPath(infoLines("song.2.mp3")[1]), secondPlace);
}

TEST_F(TrashTest, TheTrashFollowsXdgDataHomeAndIsInTheHomeWithoutIt)
{
    {
        const ScopedEnvironmentVariable elsewhere("XDG_DATA_HOME", home.getChildFile("data").getFullPathName().toStdString());
        // An absolute value takes the place of .local/share, and Trash is appended to it.
        EXPECT_EQ(osal::userTrashFolder(), home.getChildFile("data/Trash"));
    }
    // A relative value is ignored, as if the variable were not set.
    const ScopedEnvironmentVariable relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(osal::userTrashFolder(), home.getChildFile(".local/share/Trash"));
}

TEST_F(TrashTest, AFileThatCannotBeMovedStaysAndLeavesNothingInTheTrash)
{
    EXPECT_FALSE(osal::moveToTrash(home.getChildFile("missing.mp3")));
    const auto locked = makeFile("locked/song.mp3");
    // Moving a file away changes its folder, so it is the folder that must refuse writing, not the
    // file.
    const ReadOnlyFile folder(locked.getParentDirectory());
    // Permission bits do not stop a user such as root, and the move would then succeed.
    if (!folder.holds())
        GTEST_SKIP() << "this user can change any folder";

    EXPECT_FALSE(osal::moveToTrash(locked));

    EXPECT_TRUE(locked.existsAsFile());
    // Nothing may remain from either failed move; an info file alone would describe a file that is
    // not in the trash.
    EXPECT_EQ(osal::userTrashFolder().getChildFile("files").getNumberOfChildFiles(juce::File::findFiles), 0);
    EXPECT_EQ(osal::userTrashFolder().getChildFile("info").getNumberOfChildFiles(juce::File::findFiles), 0);
}
} // namespace
