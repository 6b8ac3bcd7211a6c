/*
 * Checks where the contents of tracks are written and in what form. The first two tests call
 * deviceContentFile and appendContent directly, and the last runs a device upgrade with a location
 * that leads outside, to see that the path rule holds there as well.
 */
#include "musicdb/upgrade/TrackContentFiles.h"
#include "tests/musicdb/upgrade/support/OldLibraryFixture.h"
#include "tests/support/FileBytes.h"

class TrackContentFilesTest : public OldLibraryFixture
{
};

TEST_F(TrackContentFilesTest, DeviceFilesStayInsideTheDeviceFolder)
{
    const auto device = deviceFolder.getFullPathName() + "/";
    // The path is judged after its dots are resolved: sub/../b.str ends up inside the folder and
    // is accepted, while a path that leaves the folder or names no file in it is refused.
    const struct
    {
        const char* location;
        const char* file; // below the device folder; null: refused
    } cases[] = {
        {"/vrdb_tracks/a.str", "a.str"},
        {"/vrdb_tracks/sub/../b.str", "b.str"},
        {"/vrdb_tracks/sub/c.str", "sub/c.str"},
        {"/vrdb_tracks/../../x", nullptr},
        {"/vrdb_tracks/..", nullptr},
        {"/vrdb_tracks/", nullptr},
        {"/vrdb", nullptr},
    };
    for (const auto& [location, file] : cases)
    {
        const auto chosen = deviceContentFile(device, location);
        if (file == nullptr)
            EXPECT_FALSE(chosen.has_value()) << location;
        else
            EXPECT_EQ(chosen.value_or(juce::File()), deviceFolder.getChildFile(file)) << location;
    }
}

TEST_F(TrackContentFilesTest, ContentIsAppendedAsUtf8WithOneZeroByte)
{
    const auto file = folder.getChildFile("new/folder/track.str");
    // The literal is split because a hex escape would otherwise take the following e as another
    // digit. The parent folders do not exist yet, so appendContent has to create them.
    appendContent(file, juce::String::fromUTF8("Gr\xc3\xbc\xc3\x9f" "e"));
    appendContent(file, "x");
    EXPECT_EQ(fileBytes(file), (std::vector<std::uint8_t>{'G', 'r', 0xc3, 0xbc, 0xc3, 0x9f, 'e', 0, 'x', 0}));
}

TEST_F(TrackContentFilesTest, DeviceUpgradeWritesNothingOutsideTheDeviceFolder)
{
    // "/vrdb_tracks/../../x" would lead from <folder>/device/ to <folder>/../x.
    makeLibrary(666, true, {"UPDATE tracks SET location = '/vrdb_tracks/../../x' WHERE track_id = 2;"});
    upgrade(true);

    EXPECT_FALSE(folder.getSiblingFile("x").exists());
    EXPECT_EQ(fileBytes(deviceFolder.getChildFile("wall.mp3")).size(), std::strlen(tracks()[0].content) + 1);
    // Only wall.mp3 may be there: track 2 is refused and the third track has no content. The
    // refusal must not stop the upgrade, which still reaches 677.
    EXPECT_EQ(deviceFolder.findChildFiles(juce::File::findFilesAndDirectories, true).size(), 1);
    EXPECT_EQ(tool("PRAGMA user_version;"), "677");
}
