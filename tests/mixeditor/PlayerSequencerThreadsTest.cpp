// The player's two rings with a thread standing in for the audio device: clips handed over by
// setTrack come back and are deleted on the message thread, and the end of a track is reported once.
#include "tests/mixeditor/support/PlayerFixture.h"

#include <gtest/gtest.h>

namespace player_threads
{
using namespace player_test;

class PlayerSequencerThreads : public PlayerFixture
{
protected:
    // Runs the message loop (the 50 ms return timer and the posted messages) until done or 5 s.
    bool messagesUntil(const std::function<bool()>& done) { return runMessagesUntil(done, 5000); }
};

TEST_F(PlayerSequencerThreads, TwoSetTracksInARowReturnBothOlderClipsEachDeletedOnce)
{
    runAudio();
    AudioClip* last = toneClip(3);
    player->setTrack(toneClip(1), true);
    player->setTrack(toneClip(2), true);
    player->setTrack(last, true);

    EXPECT_TRUE(messagesUntil([&] { return deletions[1] == 1 && deletions[2] == 1; }));
    waitForBlocks(50);
    runMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(deletions[1], 1);
    EXPECT_EQ(deletions[2], 1);
    EXPECT_EQ(deletions.count(3), 0u) << "the current clip stays";
    EXPECT_EQ(shownClip(), last);
}

TEST_F(PlayerSequencerThreads, SetTrackWithoutAClipSilencesTheOutputAndDeletesTheOldClipWithinAbout50ms)
{
    runAudio();
    player->setTrack(toneClip(1, 3), true);
    ASSERT_TRUE(messagesUntil([&] { return lastLoudest.load() > 0.1f; })) << "the tone plays";

    player->setTrack(nullptr, false);
    const auto asked = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(messagesUntil([&] { return deletions[1] == 1; }));
    EXPECT_LT(juce::Time::getMillisecondCounter() - asked, 500u) << "a 50 ms timer, with room for a busy machine";
    waitForBlocks(10);
    EXPECT_EQ(lastLoudest.load(), 0.0f);
    EXPECT_EQ(shownClip(), nullptr);
}

TEST_F(PlayerSequencerThreads, ATrackPlayedPastItsEndReportsItOnceWhileTheRenderGoesOn)
{
    RecordingController controller;
    player->setPlayerViewController(&controller);
    runAudio();
    player->setTrack(toneClip(1), true);
    ASSERT_TRUE(messagesUntil([&] { return controller.nextAsked == 1; }));

    const int blocksAtEnd = blocksPlayed.load();
    waitForBlocks(1500); // about 2 s more of rendering past the end
    runMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(controller.nextAsked, 1);
    EXPECT_GT(blocksPlayed.load(), blocksAtEnd + 1500);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Play);
}

TEST_F(PlayerSequencerThreads, APausedTrackReportsNothing)
{
    RecordingController controller;
    player->setPlayerViewController(&controller);
    runAudio();
    player->setTrack(toneClip(1), false);
    waitForBlocks(1500); // longer than the track
    runMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(controller.nextAsked, 0);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
}
} // namespace player_threads
