// The mix sequencer's transport over a mix of tone tracks, with the stream node's play mode and
// position set by the test; without a display.
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace mix_sequencer
{
// Drives the mix sequencer's transport without sound: a test shows tone clips laid end to end,
// parks the stream node at a chosen second and play mode, calls a transport or edit method, and
// reads back the position, the mode and the clips' starts. Positions are in samples throughout, so
// seconds are multiplied by the constant for one second on the way in and divided on the way out.
// The global holder points at the fixture's sequencer from the constructor to the destructor.
class MixSequencer : public WithToneTracks<SequencerClips>
{
protected:
    MixSequencer()
    {
        sequencer.initialise(false);
        sequencer.setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(static_cast<SequencerComponent*>(&sequencer));
    }
    ~MixSequencer() override
    {
        // Members are destroyed only after this body, so the queued deletions run while the
        // sequencer still exists, and the holder then lets go of its pointer before it would
        // dangle.
        runDeferredDeletions();
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // Three tracks of 10 s one after the other, shown; the stream paused at 0.
    void showThreeTracks() { sequencer.setDocument(toneMix({{0, 10}, {10, 10}, {20, 10}})); }

    void park(double seconds, PositionAudioProcess::PlayMode mode = PositionAudioProcess::Stop)
    {
        // The mode is set before the seek, so a mode left over from an earlier step, such as a cue
        // that started playback, is gone when the position changes.
        stream().setPlayMode(mode);
        stream().seek(seconds * second, true, true);
    }

    double positionSeconds() { return stream().getPosition() / second; }
    PositionAudioProcess& stream() { return *sequencer.getStreamProcess(); }
    ChannelLayoutComponent& layout() { return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout()); }
    AudioClip& clipAt(int index)
    {
        // The container hands the clip out through the pointer, which is dereferenced at once: the
        // index must be that of a clip in the mix. A process of another type makes the reference
        // cast throw.
        vexolin::audioengine::AudioProcess* process = nullptr;
        layout().getClipContainer().getProcess(index, &process);
        return dynamic_cast<AudioClip&>(*process);
    }

    // Declared before the sequencer, so JUCE is initialised before the component is built and shut
    // down after it is destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    RecordingMessageBoxes boxes;
    MixSequencerComponent sequencer{&manager};
};

TEST_F(MixSequencer, APausedCueNearTheCuePositionStartsPlaybackOnlyUnderAFifthOfASecond)
{
    showThreeTracks();
    struct Case
    {
        double seconds;
        bool plays;
    };
    // The cue position is still 0, so the parked second is the distance itself. The limit is
    // strict: 0.19 s plays, exactly 0.2 s does not.
    for (const Case c : {Case{0.19, true}, Case{0.2, false}})
    {
        park(c.seconds);
        sequencer.cue();
        EXPECT_EQ(stream().getPlayMode() == PositionAudioProcess::Play, c.plays) << c.seconds;
    }
}

TEST_F(MixSequencer, APausedCueInsideATrackTrimsItsStartThereButNotNearItsEnd)
{
    showThreeTracks();
    // One second into the second clip, which spans 10 to 20 s, so its visible start moves from 10
    // to 11 s and the cue position goes with it.
    park(11);
    sequencer.cue();
    EXPECT_EQ(clipAt(1).getVisibleStart(), 11 * second) << "trimmed to the play position";
    EXPECT_EQ(sequencer.getCuePosition(), 11 * second);
    EXPECT_EQ(positionSeconds(), 11.0);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop) << "the play mode stays";

    // The third clip ends at 30 s. The cue falls back to that clip's start, and the play position
    // jumps there too.
    park(29.9);
    sequencer.cue();
    EXPECT_EQ(clipAt(2).getVisibleStart(), 20 * second) << "0.1 s before the end: no trim";
    EXPECT_EQ(sequencer.getCuePosition(), 20 * second);
    EXPECT_EQ(positionSeconds(), 20.0);

    // Relies on the cue position of 20 s left by the cue before it.
    park(25, PositionAudioProcess::Play);
    sequencer.returnToCue();
    EXPECT_EQ(positionSeconds(), 20.0);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
}

TEST_F(MixSequencer, SkipsGoBetweenTrackStartsAndThePreviousOneRestartsPastThreeSeconds)
{
    showThreeTracks();
    struct Case
    {
        double from;
        bool next;
        double to;
    };
    const Case cases[]{
        {13.0, false, 0.0},  // exactly 3 s in: the track before
        {13.01, false, 10.0}, // past 3 s: the same track again
        {1.0, false, 0.0},   // the first track has none before it
        {12.0, true, 20.0},
        {25.0, true, 25.0},  // the last track has none after it
    };
    for (const Case& c : cases)
    {
        // Every case parks afresh, so none depends on where the skip before it landed.
        park(c.from);
        c.next ? sequencer.skipToNextTrack() : sequencer.skipToPreviousTrack();
        EXPECT_DOUBLE_EQ(positionSeconds(), c.to) << c.from << (c.next ? " next" : " previous");
    }
}

TEST_F(MixSequencer, APositionPastTheMixPausesAndParksAtItsEnd)
{
    showThreeTracks();
    park(31, PositionAudioProcess::Play);
    // Called directly with the position a playing stream would report; the mix is 30 s long, so 31
    // s is past its end.
    sequencer.positionChanged(31 * second);
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
    EXPECT_EQ(positionSeconds(), 30.0);
}

TEST_F(MixSequencer, AnEditThatEndsTheMixBeforeThePlayPositionPausesAtZero)
{
    showThreeTracks();
    park(25, PositionAudioProcess::Play);
    // Index 2 is the clip from 20 to 30 s. Without it the mix ends at 20 s, before the play
    // position of 25 s, and the position goes to 0, not to the new end.
    layout().removeTracksAt({2});
    EXPECT_EQ(stream().getPlayMode(), PositionAudioProcess::Stop);
    EXPECT_EQ(positionSeconds(), 0.0);
    double start = 0.0;
    double end = 0.0;
    sequencer.getVisibleRange(start, end);
    EXPECT_EQ(end, 20 * second) << "zoomed to fit";
}

TEST_F(MixSequencer, AJumpOutsideTheViewCentresTheTrackKeepingTheSpan)
{
    sequencer.setDocument(toneMix({{0, 10}, {10, 10}, {20, 10}, {30, 10}}));
    sequencer.setVisibleRange(0, 8 * second);
    // Track 2 starts at 20 s, outside the 8 s view. Half the span either side of that start gives
    // 16 to 24 s.
    sequencer.jumpToTrack(2);
    double start = 0.0;
    double end = 0.0;
    sequencer.getVisibleRange(start, end);
    EXPECT_EQ(start, 16 * second);
    EXPECT_EQ(end, 24 * second);
    EXPECT_EQ(positionSeconds(), 20.0);
    // Four tracks have the indices 0 to 3, so 4 is the first one out of range and must leave the
    // position alone.
    sequencer.jumpToTrack(4);
    EXPECT_EQ(positionSeconds(), 20.0) << "no track there";
}

TEST_F(MixSequencer, ADroppedTrackGoesToItsClipOrWarnsWhenItCannotBeOpened)
{
    showThreeTracks();
    const juce::int64 id = toneTrack(5);
    // Index 1 is where the clip at 10 s stood. The new 5 s clip takes that start, and the old one
    // becomes index 2 at 10 + 5 = 15 s.
    EXPECT_EQ(sequencer.insertTrackFromDescription(trackDescription(id), 1), id);
    EXPECT_EQ(layout().findClipByTrackId(id)->getVisibleStart(), 10 * second);
    EXPECT_EQ(clipAt(2).getVisibleStart(), 15 * second) << "the clip it took the place of moved right";
    EXPECT_TRUE(boxes.shown.empty());

    const juce::int64 missing = addTrackAt("gone", homeFile("gone.wav").getFullPathName());
    EXPECT_EQ(sequencer.insertTrackFromDescription(trackDescription(missing), 0), -1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, juce::translate("missing_or_corupt_audio_file_title"));
    EXPECT_EQ(boxes.shown[0].message, juce::translate("missing_or_corupt_audio_file_message"));
    // The three first clips and the one inserted above: the refused track left nothing behind.
    EXPECT_EQ(layout().getNumClips(), 4);
}
} // namespace mix_sequencer
