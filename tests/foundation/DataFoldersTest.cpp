/*
 * Checks where the program's data and bundled resources are looked up. Data folders are named by a
 * kind number below one root, which depends on XDG_DATA_HOME and falls back to .local/share in the
 * home folder; resources are found from the executable's place. The first test needs XDG_DATA_HOME
 * set from outside to an absolute path, while a later one changes it for the whole process.
 */
#include "foundation/files/DataFolders.h"
#include "foundation/files/ResourceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::String home()
{
    return std::getenv("HOME");
}
} // namespace

TEST(DataFolders, KindsLieBelowZembraVantrelleInTheXdgDataHome)
{
    const juce::String root = juce::String(std::getenv("XDG_DATA_HOME")) + "/Zembra/Vantrelle";
    EXPECT_EQ(getDataFolderPath(0), root + "/str");
    EXPECT_EQ(getDataFolderPath(1), root + "/PeakCache");
    EXPECT_EQ(getDataFolderPath(2), root + "/Music");
    EXPECT_EQ(getDataFolderPath(3), root + "/Logs");
    EXPECT_EQ(getDataFolderFile("music.db"), root + "/music.db");
    // An empty name gives the root with a trailing slash.
    EXPECT_EQ(getDataFolderFile(""), root + "/");
    EXPECT_FALSE(juce::File(root).exists()) << "finding the folders creates nothing";
}

TEST(DataFolders, UnknownKindsGiveAnEmptyFile)
{
    EXPECT_EQ(getDataFolder(4), juce::File());
    EXPECT_EQ(getDataFolder(-1), juce::File());
    EXPECT_EQ(getDataFolderPath(4), "");
}

TEST(DataFolders, WithoutAnAbsoluteXdgDataHomeTheRootIsLocalShare)
{
    const juce::String expected = home() + "/.local/share/Zembra/Vantrelle/Logs";
    // The expected path changes along with the variable within one process, so the root must be
    // worked out at each call and not cached.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(getDataFolderPath(3), expected);
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(getDataFolderPath(3), expected);
    // A tilde is expanded by the shell, not by the system, so ~/data counts as relative too.
    for (const char* notAbsolute : {"relative/data", "~/data"})
    {
        setenv("XDG_DATA_HOME", notAbsolute, 1);
        EXPECT_EQ(getDataFolderPath(3), expected) << notAbsolute;
    }
    setenv("XDG_DATA_HOME", (home() + "/elsewhere").toRawUTF8(), 1);
    EXPECT_EQ(getDataFolderPath(3), home() + "/elsewhere/Zembra/Vantrelle/Logs");
}

TEST(ResourceFiles, ResourcesFolderIsBesideTheExecutablesFolder)
{
    const auto programFolder = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    // For an executable /x/bin/tests this is /x/Resources.
    const auto resources = programFolder.getParentDirectory().getChildFile("Resources");
    EXPECT_EQ(getResourceFile("sleeve.jpg"), resources.getChildFile("sleeve.jpg").getFullPathName());
    EXPECT_EQ(getBundledMusicFolder(), resources.getChildFile("music").getFullPathName());
}
