// The player sequencer as the track views' player: a loaded track's clip goes to the player, which
// takes the view as its source and plays as asked; a file that does not open empties it; and, with a
// thread standing in for the audio device, a track of the computer view played to its end is counted
// in the library (sqlite3 reads it) and the next track of the list plays.
#include "analysis/discid/DiscIdManager.h"
#include "foundation/settings/UserSettings.h"
#include "libraryviews/tracks/ComputerTrackLibraryComponent.h"
#include "libraryviews/tracks/SequencerTrackPlayer.h"
#include "musicdb/discid/DiscIdDictionary.h"
#include "tests/mixeditor/support/PlayerFixture.h"
#include "tests/support/EditableMountTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sequencer_track_player
{
using namespace player_test;

class TrackViewsPlayer : public PlayerFixture
{
protected:
    ~TrackViewsPlayer() override
    {
        stopAudio();
        player->setPlayerViewController(nullptr); // before the view goes
        view.reset();
    }

    // The computer track view of the library, sorted by title.
    ComputerTrackLibraryComponent& makeView()
    {
        settings::getUserSettings().setValue("reanalyzeDoneOnBrokenFiles", true);
        view = std::make_unique<ComputerTrackLibraryComponent>(*repository, discIds);
        view->setSort(TrackColumn::title, false);
        view->clearFilter();
        view->refreshList();
        return *view;
    }

    // A library track of a sox-made sine tone; its id.
    juce::int64 toneTrack(const juce::String& title, int seconds, int hertz = 440)
    {
        return addTrackAt(title, soxFile(title + ".wav", 44100, {std::to_string(seconds), "sine", std::to_string(hertz)}));
    }

    // The library id of the clip the player shows, or -1.
    juce::int64 shownTrack()
    {
        AudioClip* clip = shownClip();
        return clip != nullptr ? clip->getLibraryId() : -1;
    }

    PositionAudioProcess::PlayMode modeAfterCommands()
    {
        player->drainCommands();
        return stream().getPlayMode();
    }

    RecordingController source;
    EditableMountTable mounts;
    DiscIdDictionary volumes{mounts};
    DiscIdManager discIds{volumes};
    std::unique_ptr<ComputerTrackLibraryComponent> view;
    int playerShown = 0;
    SequencerTrackPlayer tracks{*player, [this] { ++playerShown; }};
};

TEST_F(TrackViewsPlayer, ATrackLoadedToStartShowsThePlayerTakesTheSourceAndPlaysTheTracksClip)
{
    EXPECT_EQ(ITrackPlayer::get(), &tracks);
    const juce::int64 id = toneTrack("tone", 1);
    EXPECT_TRUE(tracks.loadTrack(id, true, source));

    EXPECT_EQ(playerShown, 1);
    EXPECT_EQ(player->getPlayerViewController(), &source);
    EXPECT_EQ(shownTrack(), id);
    EXPECT_EQ(modeAfterCommands(), PositionAudioProcess::Play);
}

TEST_F(TrackViewsPlayer, ATrackLoadedWithoutStartPlaysOnlyWhenThePlayerWasPlaying)
{
    const juce::int64 first = toneTrack("first", 1);
    const juce::int64 second = toneTrack("second", 1);
    for (const bool wasPlaying : {false, true})
    {
        ASSERT_TRUE(tracks.loadTrack(first, wasPlaying, source));
        modeAfterCommands();
        playerShown = 0;
        EXPECT_TRUE(tracks.loadTrack(second, false, source));
        EXPECT_EQ(playerShown, 0) << "the view stays as it is";
        EXPECT_EQ(shownTrack(), second);
        EXPECT_EQ(modeAfterCommands(), wasPlaying ? PositionAudioProcess::Play : PositionAudioProcess::Stop)
            << "was playing: " << wasPlaying;
        runMessagesUntil([] { return false; }, 100); // the returned clips are deleted
    }
}

TEST_F(TrackViewsPlayer, ATrackWhoseFileDoesNotOpenEmptiesThePlayerAndAnswersFalse)
{
    ASSERT_TRUE(tracks.loadTrack(toneTrack("tone", 1), true, source));
    modeAfterCommands();
    RecordingController other;
    playerShown = 0;

    EXPECT_FALSE(tracks.loadTrack(addTrackAt("gone", homeFile("gone.wav").getFullPathName()), true, other));
    EXPECT_EQ(shownTrack(), -1);
    EXPECT_EQ(modeAfterCommands(), PositionAudioProcess::Stop);
    EXPECT_EQ(playerShown, 0);
    EXPECT_EQ(player->getPlayerViewController(), &source) << "the source stays";
    EXPECT_FALSE(tracks.loadTrack(-1, false, other)) << "no track";
}

TEST_F(TrackViewsPlayer, AComputerViewTrackPlayedToItsEndIsCountedAndTheNextTrackOfTheListPlays)
{
    const juce::int64 first = toneTrack("a_first", 1);
    const juce::int64 second = toneTrack("b_second", 20);
    ComputerTrackLibraryComponent& view = makeView();
    ASSERT_EQ(view.getRows(), (std::vector<juce::int64>{first, second}));

    ASSERT_TRUE(view.playTrack(first, true));
    EXPECT_EQ(player->getPlayerViewController(), &view);
    runAudio();
    // The stand-in plays far faster than real time: no message runs after the switch, so the second
    // track's end, however soon it comes, is not counted before the check.
    ASSERT_TRUE(runMessagesUntil([&] { return view.getCurrentTrackId() == second; }, 10000));
    EXPECT_EQ(shownTrack(), second);
    EXPECT_TRUE(player->isPlaying()) << "the next track plays";
    repository->flush();

    EXPECT_EQ(tool("SELECT times_played FROM tracks WHERE track_id=" + std::to_string(first)), "1");
    EXPECT_EQ(tool("SELECT times_played FROM tracks WHERE track_id=" + std::to_string(second)), "0");
}
TEST_F(TrackViewsPlayer, AViewThatGoesWhileItsTrackPlaysLeavesThePlayerWithoutASourceAndTheTrackEndsQuietly)
{
    const juce::int64 id = toneTrack("tone", 1);
    ASSERT_TRUE(makeView().playTrack(id, true));

    view.reset(); // as a device view goes with its device
    EXPECT_EQ(player->getPlayerViewController(), nullptr);
    runAudio();
    runMessagesUntil([] { return false; }, 1500); // the track ends: nobody to ask for the next one
    EXPECT_EQ(shownTrack(), id);
}
} // namespace sequencer_track_player
