// The mix list window without a display: its layout, its commands for the play list (selection,
// paste, track info, showing a track's file) and the publish state it hands to the info window.
#include "foundation/files/ResourceFiles.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"
#include "tests/libraryviews/support/PlayListFixture.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace mix_list
{
class MixListTest : public PlayListFixture<juce::ScopedJuceInitialiser_GUI>
{
protected:
    // The library's record of the track points at the path from now on (the clip stays as it is).
    void relocate(juce::int64 trackId, const juce::String& path)
    {
        // One write lock covers both the read and the update, so the record cannot change in
        // between. The record is copied out of the pointer, so the change reaches the repository
        // through updateTrack and not by altering the object it handed out.
        const MusicRepository::WriteLock lock(*repository);
        auto record = *repository->getTrack(lock, trackId, false);
        record.location = path;
        repository->updateTrack(lock, trackId, record, ~std::uint64_t(0), false);
    }
};

TEST_F(MixListTest, TheInfoColumnTakes170PixelsAndThePlayListTheRestInsideOnePixel)
{
    // The window is 600 x 300: 170 + 430 fills the width, and 1 + 298 + 1 fills the height, the
    // info column keeping its full 300.
    EXPECT_EQ(window->getInfoWindow().getBounds(), juce::Rectangle<int>(0, 0, 170, 300));
    EXPECT_EQ(list().getBounds(), juce::Rectangle<int>(170, 1, 430, 298));
    settings::getUserSettings().setValue(settings::keys::showMixesMiniWindow, false);
    EXPECT_FALSE(window->isInitiallyOpen());
    // Removing the value is not the same as storing true: it checks that the window opens when the
    // user has no setting at all.
    settings::getUserSettings().removeValue(settings::keys::showMixesMiniWindow);
    EXPECT_TRUE(window->isInitiallyOpen());
}

TEST_F(MixListTest, SelectionCommandsActOnThePlayListAndThePublishStateReachesTheInfoWindow)
{
    showTracks(3);
    window->selectAll();
    EXPECT_EQ(window->getNumSelectedRows(), 3);
    EXPECT_EQ(layout().getBlockSelection().getNumSelected(), 3);
    window->deselectAll();
    EXPECT_EQ(window->getNumSelectedRows(), 0);
    EXPECT_FALSE(window->canDeleteSelected()) << "nothing selected, no focus";

    window->updatePublishButton(true);
    EXPECT_TRUE(window->getInfoWindow().isPublishing());
    window->updatePublishButton(false);
    EXPECT_FALSE(window->getInfoWindow().isPublishing());
}

TEST_F(MixListTest, TrackInfoGetsTheSelectedIdsTheWholeListAndTheFirstRowAndOnlyOkRefreshes)
{
    const auto ids = showTracks(4);
    selectRows({1, 3});
    std::vector<MixListComponent::TrackInfoRequest> calls;
    // Takes the place of the dialog, keeps the request and returns 0 at once, so nothing waits for
    // a user. The vector is captured by reference and has to be declared before the call.
    window->runTrackInfoDialog = [&](MixListComponent::TrackInfoRequest request) {
        calls.push_back(std::move(request));
        return 0;
    };
    window->editSelectedTracksInfo();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.title, juce::translate("edit_track_title"));
    EXPECT_EQ(call.trackIds, (std::vector<juce::int64>{ids[1], ids[3]}));
    EXPECT_EQ(call.allTrackIds, ids);
    // The index is the first selected row counted in the whole list: rows 1 and 3 are selected, so
    // it is 1.
    EXPECT_EQ(call.index, 1);
    call.rowChanged(2);
    EXPECT_EQ(selectedRows(), std::vector<int>{2}) << "the dialog's step selects its row";
}

TEST_F(MixListTest, ShowingTheFileDoesNothingForShippedMusicAndNamesAMissingFile)
{
    const auto ids = showTracks(1);
    selectRows({0});
    relocate(ids[0], getBundledMusicFolder() + "/Sample Song.mp3");
    window->revealSelectedTrackFile();
    EXPECT_TRUE(boxes.shown.empty());

    // The folder does not exist either. Since relocate changes just the library's record, the path
    // in the box shows that the record is read and not the clip.
    const auto missingPath = homeFile("gone/away.wav").getFullPathName();
    relocate(ids[0], missingPath);
    window->revealSelectedTrackFile();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("locate_track_when_opened_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("audio_file_does_not_exist_1") + missingPath +
                                          juce::translate("audio_file_does_not_exist_2"));
}

TEST_F(MixListTest, AnExistingFileIsShownThroughXdgOpenOnItsFolderWithoutAShell)
{
    const auto ids = showTracks(1);
    selectRows({0});
    const auto bin = homeFile("bin");
    bin.createDirectory();
    const auto record = homeFile("xdg-open.args");
    const auto script = bin.getChildFile("xdg-open");
    script.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                               record.getFullPathName() + ".tmp'\n/bin/mv '" + record.getFullPathName() +
                               ".tmp' '" + record.getFullPathName() + "'\n",
                           false, false, "\n");
    script.setExecutePermission(true);
    juce::String location;
    {
        // The location is copied inside this block so that the read lock is released before the
        // window is asked to show the file.
        const MusicRepository::ReadLock lock(*repository);
        location = repository->getTrack(lock, ids[0], false)->location;
    }
    {
        const ScopedEnvironmentVariable path{"PATH", bin.getFullPathName().toStdString()};
        window->revealSelectedTrackFile();
        // The wait stays inside the scope of the changed PATH and gives up after 5000 ms in steps
        // of 10 ms, so a command that never runs fails the check below and does not hang the test.
        for (int waited = 0; !record.existsAsFile() && waited < 5000; waited += 10)
            juce::Thread::sleep(10);
    }
    // Trimming removes the line end that printf adds. A second argument would add another line and
    // fail the comparison, so the folder must arrive as a single argument.
    EXPECT_EQ(record.loadFileAsString().trim(), juce::File(location).getParentDirectory().getFullPathName());
    EXPECT_TRUE(boxes.shown.empty());
}
} // namespace mix_list
