/*
 * Checks which tracks and filter values remain in a view over a small library. Pruning compares
 * the filter with the values that tracks still have, and hiding unavailable tracks depends on both
 * a track's flags and whether its volume is mounted. The tests set up the tracks first, then make
 * the view and read its rows, filter or selection.
 */
#include "foundation/settings/UserSettings.h"
#include "musicdb/records/TrackColumns.h"
#include "tests/libraryviews/support/TrackViewFixture.h"
#include "tests/musicdb/support/RepositoryFixture.h"

#include <gtest/gtest.h>

namespace
{
class TrackLibraryFilter : public RepositoryFixture, public TrackViewParts
{
protected:
    // This overload hides the fixture's addTrack in the class, so the call at its end has to name
    // RepositoryFixture to reach it.
    juce::int64 addTrack(const juce::String& title, const juce::String& genre, const juce::String& discId, int flags)
    {
        auto track = makeTrack(title);
        track.genre = genre;
        track.discid = discId;
        track.track_flags = flags;
        return RepositoryFixture::addTrack(track);
    }
};

TEST_F(TrackLibraryFilter, PruningDropsAGenreNoTrackHasAnyMore)
{
    const auto jazz = addTrack("a", "jazz", {}, 2);
    addTrack("b", "house", {}, 2);
    auto view = makeComputerView(*repository);
    view->getFilter().genres.addArray({"jazz", "house"});
    view->getFilter().artists.add("Artist");
    view->pruneFilterValues();
    // Both genres still have a track, so the first pruning changes nothing. Only after the jazz
    // track is deleted does the second one drop "jazz".
    EXPECT_EQ(view->getFilter().genres, juce::StringArray({"jazz", "house"}));
    {
        MusicRepository::WriteLock lock(*repository);
        repository->deleteTrack(lock, jazz);
    }
    view->pruneFilterValues();
    EXPECT_EQ(view->getFilter().genres, juce::StringArray("house"));
    EXPECT_EQ(view->getFilter().artists, juce::StringArray("Artist"));
}

TEST_F(TrackLibraryFilter, HidingUnavailableTracksKeepsTracksOfNoVolumeAndOfMountedOnes)
{
    const auto stickFolder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("stick");
    stickFolder.createDirectory();
    // The folder is mounted before its disc id is asked for, so that the id is that of the stick's
    // own volume.
    mounts.mount(stickFolder.getFullPathName());
    const auto stick = volumes.getDiscId(stickFolder.getChildFile("a.mp3").getFullPathName());
    // The repair of broken tracks has been done: unreadable files keep their mark.
    settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
    // Bits 4 and 8 make a track unavailable: 6 is 4 + 2 and 10 is 8 + 2. The flags 2 and 0x12,
    // which is 16 + 2, have neither. The track on /media/gone has good flags and is hidden for its
    // volume alone.
    const auto plain = addTrack("plain", "house", {}, 2);
    const auto mounted = addTrack("mounted", "house", stick, 2);
    addTrack("unmounted", "house", "/media/gone", 2);
    addTrack("unreadable", "house", {}, 6);
    addTrack("missing", "house", {}, 10);
    const auto edited = addTrack("edited", "house", {}, 0x12);

    auto view = makeComputerView(*repository);
    view->setSort(TrackColumn::title, false);
    EXPECT_EQ(view->getRows().size(), 6u);
    view->setShowingUnavailableTracks(false);
    // The three are expected in title order, which the sort above set. Hiding must keep that
    // order.
    EXPECT_EQ(view->getRows(), (std::vector<juce::int64>{edited, mounted, plain}));
    view->setShowingUnavailableTracks(true);
    EXPECT_EQ(view->getRows().size(), 6u);
}

TEST_F(TrackLibraryFilter, DeletingNeedsASelectedTrack)
{
    const auto id = addTrack("plain", "house", {}, 2);
    auto view = makeComputerView(*repository);
    EXPECT_FALSE(view->canDelete());
    // Showing a track also selects it, and the selection is what allows deleting.
    view->showTrack(id);
    EXPECT_EQ(view->getSelectedTrackIds(), std::vector<juce::int64>{id});
    EXPECT_TRUE(view->canDelete());
}

TEST_F(TrackLibraryFilter, DeviceViewHidesUnavailableTracksFromTheStart)
{
    addTrack("plain", "house", {}, 2);
    addTrack("missing", "house", {}, 10);
    auto view = makeDeviceView(*repository);
    EXPECT_FALSE(view->isShowingUnavailableTracks());
    // The track with flags 10 is left out without any call that hides it.
    EXPECT_EQ(view->getRows().size(), 1u);
}
} // namespace
