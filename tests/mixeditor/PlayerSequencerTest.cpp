// The player sequencer's message-thread side without the audio stand-in: a full command ring, the
// end of a track counted in a real library, and the cue actions; sqlite3 reads what was stored.
#include "musicdb/records/TrackColumns.h"
#include "tests/mixeditor/support/PlayerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace player_sequencer
{
using namespace player_test;

// Plays both sides of the player's command ring: a test calls the player as the message thread
// would, then drains the ring in place of the audio thread and looks at the stream's position and
// mode. Until that drain a posted command has had no effect. What reaches the library is read back
// with SQL by the separate sqlite3 tool, so writes made here are flushed first.
class PlayerSequencer : public PlayerFixture
{
protected:
    // Applies what the message thread posted, as the audio thread does before a block.
    void drainCommands() { player->drainCommands(); }

    // The player shows the clip, paused, with the play position at the given second.
    void showAt(AudioClip* clip, double seconds, PositionAudioProcess::PlayMode mode)
    {
        // The commands of setTrack are drained before the mode and position are set, otherwise
        // they would be applied later and could undo both.
        player->setTrack(clip, false);
        drainCommands();
        stream().setPlayMode(mode);
        stream().seek(seconds * second, true, true);
    }

    void storeCue(juce::int64 trackId, juce::int64 samples)
    {
        {
            // The inner block ends the write lock before flush() is called. The column bit limits
            // the update to the cue point, so the record's other, unset fields do not overwrite
            // the track's.
            const MusicRepository::WriteLock lock(*repository);
            tl::TrackMd record;
            record.cue_point = samples;
            repository->updateTrack(lock, trackId, record, trackColumnBit(TrackColumn::cue_point), true);
        }
        repository->flush();
    }

    std::string storedCue(juce::int64 trackId)
    {
        return tool("SELECT cue_point FROM tracks WHERE track_id=" + std::to_string(trackId));
    }
};

TEST_F(PlayerSequencer, AFullCommandRingLeavesThePlayerAsItWasAndFreesTheNewClip)
{
    // Both fill levels leave too little room for what setTrack posts. The clip numbers 140, 141,
    // 150 and 151 keep the deletion counts of the two rounds apart.
    for (const int pending : {14, 15})
    {
        SCOPED_TRACE(pending);
        AudioClip* current = toneClip(pending * 10);
        showAt(current, 0, PositionAudioProcess::Stop);
        for (int index = 0; index < pending; ++index)
        {
            player->commandFifo.reserve()->type = 99; // ignored by the audio thread
            player->commandFifo.commit();
        }

        // Keeps whatever the refused call writes to stderr out of the test's output; the text
        // itself is not judged.
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(player->setTrack(toneClip(pending * 10 + 1), true));
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(deletions[pending * 10 + 1], 1) << "the new clip is freed";
        EXPECT_EQ(deletions.count(pending * 10), 0u);
        EXPECT_EQ(shownClip(), current);
        EXPECT_NE(layout().findComponentForEvent(*current), nullptr) << "its block stays";
        // Applies the fillers and anything setTrack might have posted, so a half-posted change
        // would show in the play mode. It also empties the ring for the next round.
        drainCommands();
        EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop) << "nothing was posted";
    }
}

TEST_F(PlayerSequencer, AFinishedTrackIsCountedInTheLibraryAndTheNextTrackAsked)
{
    AudioClip* clip = toneClip(1);
    RecordingController controller;
    controller.currentTrackId = clip->getLibraryId();
    player->setPlayerViewController(&controller);
    showAt(clip, 0, PositionAudioProcess::Stop);

    const juce::int64 before = juce::Time::currentTimeMillis();
    // Handled directly rather than through the message queue, so the play is stamped between the
    // two clock readings.
    player->handleMessage(PlayerSequencerComponent::ChangeCurrentTrackMessage());
    const juce::int64 after = juce::Time::currentTimeMillis();
    repository->flush();

    const std::string row =
        tool("SELECT times_played, last_played FROM tracks WHERE track_id=" + std::to_string(clip->getLibraryId()));
    // sqlite3 separates columns with a bar: the count stands before it, the time in milliseconds
    // after it.
    const auto bar = row.find('|');
    ASSERT_NE(bar, std::string::npos) << row;
    EXPECT_EQ(row.substr(0, bar), "1");
    const juce::int64 lastPlayed = std::stoll(row.substr(bar + 1));
    EXPECT_GE(lastPlayed, before);
    EXPECT_LE(lastPlayed, after);
    EXPECT_EQ(controller.nextAsked, 1);
}

TEST_F(PlayerSequencer, AReplacedSourceIsToldOnceAndTheSameSourceAgainIsNot)
{
    RecordingController first;
    RecordingController second;
    player->setPlayerViewController(&first);
    // Setting the same controller again must not count as a replacement; only the change to the
    // second one tells the first.
    player->setPlayerViewController(&first);
    player->setPlayerViewController(&second);
    EXPECT_EQ(first.replaced, 1);
    EXPECT_EQ(second.replaced, 0);
    EXPECT_EQ(player->getPlayerViewController(), &second);
}

TEST_F(PlayerSequencer, CueWithoutAStoredCueJumpsToTheStartWhilePlaying)
{
    showAt(toneClip(1, 5), 2, PositionAudioProcess::Play);
    player->cue();
    // The jump is a posted command, so the position is still the old one until the ring is
    // drained.
    drainCommands();
    EXPECT_EQ(stream().getPosition(), 0.0);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Play);
}

TEST_F(PlayerSequencer, ReturnToCueWithoutAStoredCueSeeksToTheStartAndPauses)
{
    showAt(toneClip(1, 5), 2, PositionAudioProcess::Play);
    player->returnToCue();
    drainCommands();
    EXPECT_EQ(stream().getPosition(), 0.0);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
}

TEST_F(PlayerSequencer, APausedCueNearTheStoredCuePlaysAndFurtherAwayStoresANewCue)
{
    struct Case
    {
        double seconds;
        bool plays;
    };
    // The stored cue is at 1 s and the distance counts on both sides: 1.19 and 0.81 are 0.19 s
    // away and play, while 1.2, exactly 0.2 s away, already stores a new cue.
    for (const Case c : {Case{1.19, true}, Case{1.2, false}, Case{0.81, true}, Case{0.5, false}})
    {
        SCOPED_TRACE(c.seconds);
        // A clip number of its own for each case gives each a separate library record, so a cue
        // stored by one case cannot reach the next.
        AudioClip* clip = toneClip(int(c.seconds * 100), 5);
        const juce::int64 trackId = clip->getLibraryId();
        storeCue(trackId, juce::int64(second));
        showAt(clip, c.seconds, PositionAudioProcess::Stop);

        player->cue();
        drainCommands();

        EXPECT_EQ(stream().getPlayMode() == PositionAudioProcess::Play, c.plays);
        // Playing leaves the stored cue at 1 s; otherwise the parked position replaces it, cut to
        // whole samples.
        const auto expectedCue = c.plays ? juce::int64(second) : juce::int64(c.seconds * second);
        EXPECT_EQ(storedCue(trackId), std::to_string(expectedCue));
    }
}

TEST_F(PlayerSequencer, APausedCueWithoutAStoredCueStoresOneAtThePlayPosition)
{
    AudioClip* clip = toneClip(1, 5);
    // Paused, unlike the playing case above that jumps to the start: with no stored cue to be
    // near, the position 2.5 s becomes the cue and playback stays stopped.
    showAt(clip, 2.5, PositionAudioProcess::Stop);
    player->cue();
    drainCommands();
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
    EXPECT_EQ(storedCue(clip->getLibraryId()), std::to_string(juce::int64(2.5 * second)));
}
} // namespace player_sequencer
