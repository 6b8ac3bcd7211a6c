/*
 * Checks what a view leaves behind in the settings file and what it does once at its construction.
 * Views save their sort and display choice when they are destroyed, so the tests end a view's
 * scope before they read the file with xmllint or make the next view. The repair of broken tracks
 * runs while a computer view is made and is guarded by a setting, and its effect is read from the
 * database with sqlite3.
 */
#include "foundation/settings/UserSettings.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
class TrackLibrarySettings : public RepositoryFixture, public TrackViewParts
{
protected:
    // The value xmllint reads from the settings file for a key.
    static std::string storedValue(const std::string& key)
    {
        // For a key that is not in the file, string() yields an empty text and not an error, so a
        // missing value shows up as a failed comparison.
        auto value = runTool("xmllint", {"--xpath", "string(/PROPERTIES/VALUE[@name='" + key + "']/@val)",
                                         settings::userSettingsFile().getFullPathName().toStdString()});
        // The tool ends its output with a newline. If there were none, find would give npos and
        // the text would be kept whole.
        return value.substr(0, value.find('\n'));
    }

    juce::int64 addFlaggedTrack(const juce::String& title, int flags)
    {
        auto track = makeTrack(title);
        track.track_flags = flags;
        return addTrack(track);
    }

    std::string flagsOf(juce::int64 id) const
    {
        return tool("SELECT track_flags FROM tracks WHERE track_id = " + std::to_string(id));
    }
};

TEST_F(TrackLibrarySettings, ViewsKeepTheirSortWhenTheyGo)
{
    {
        auto computer = makeComputerView(*repository);
        auto device = makeDeviceView(*repository);
        computer->setSort(TrackColumn::bpm, true);
        computer->setShowingUnavailableTracks(false);
        device->setSort(TrackColumn::album, false);
        device->setShowingUnavailableTracks(true);
    }
    // The sort column is stored by its number, 22 for bpm and 4 for album. The device view has the
    // same keys with "device" in front, so the two views don't overwrite each other.
    EXPECT_EQ(storedValue("trackSortField"), "22");
    EXPECT_EQ(storedValue("sortDecending"), "1");
    EXPECT_EQ(storedValue("showingUnavailableTracks2"), "0");
    EXPECT_EQ(storedValue("devicetrackSortField"), "4");
    EXPECT_EQ(storedValue("devicesortDecending"), "0");

    auto computer = makeComputerView(*repository);
    EXPECT_EQ(computer->getSortColumn(), TrackColumn::bpm);
    EXPECT_TRUE(computer->isSortDescending());
    EXPECT_FALSE(computer->isShowingUnavailableTracks());
    auto device = makeDeviceView(*repository);
    EXPECT_EQ(device->getSortColumn(), TrackColumn::album);
    // The first device view was set to show unavailable tracks, but a new one hides them again:
    // this choice is not carried over as it is for the computer view.
    EXPECT_FALSE(device->isShowingUnavailableTracks());
}

TEST_F(TrackLibrarySettings, BrokenTracksAreRepairedOnceKeepingMissingAndEditedMarks)
{
    // The repair picks tracks with bit 1 or 4 and clears bits 1, 2 and 4. So 3 and 6 become 0, and
    // 0x1f, which is 31, becomes 8 + 16 = 24. The flags 2 and 8 have neither bit and stay.
    const auto tempoFailed = addFlaggedTrack("a", 3);
    const auto unreadable = addFlaggedTrack("b", 6);
    const auto everything = addFlaggedTrack("c", 0x1f);
    const auto analysed = addFlaggedTrack("d", 2);
    const auto missing = addFlaggedTrack("e", 8);
    settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", false);
    {
        auto view = makeComputerView(*repository);
    }
    EXPECT_EQ(storedValue("reanalyzeDoneOnBrokenFiles"), "1");
    EXPECT_EQ(flagsOf(tempoFailed), "0");
    EXPECT_EQ(flagsOf(unreadable), "0");
    EXPECT_EQ(flagsOf(everything), "24");
    EXPECT_EQ(flagsOf(analysed), "2");
    EXPECT_EQ(flagsOf(missing), "8");

    // A repair would turn 5, which is 4 + 1, into 0. It stays because the first view has stored
    // that the repair is done.
    const auto later = addFlaggedTrack("f", 5);
    auto view = makeComputerView(*repository);
    EXPECT_EQ(flagsOf(later), "5");
}
} // namespace
