// The track block's curve editors (tempo, key, volume) over clips of a real mix layout showing 0 to
// 10 seconds, 100 pixels a second: which one takes the mouse, where they lie, and edits of the
// clip's curves as undo steps that hold the layout's scrolling; without a display.
#include "foundation/signals/ScopedConnection.h"
#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/EnvelopeEditorFixture.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace track_envelopes
{
constexpr double second = 44100.0;

class TrackEnvelopeEditors : public TrackBlockFixture
{
protected:
    // The first of two clips, [0, 10 s) and [9 s, 19 s), in view.
    TrackComponent& showFirstTrack()
    {
        clips = showClips({{0, 10 * second}, {9 * second, 19 * second}});
        sequencer->setVisibleRange(0.0, 10 * second);
        undo.clearUndoHistory();
        return blockOf(*clips[0]);
    }

    std::vector<AudioClip*> clips;
    JuceUndoManager& undo = *JuceUndoManager::getInstance();
};

TEST_F(TrackEnvelopeEditors, OnlyTheChosenCurveTakesTheMouseAndThePlayerViewHasNoEditors)
{
    TrackComponent& track = showFirstTrack();
    using Kind = TrackComponent::EditedEnvelope;
    const Kind kinds[] = {TrackComponent::tempoEnvelope, TrackComponent::keyEnvelope, TrackComponent::volumeEnvelope};
    for (Kind kind : kinds)
    {
        ASSERT_NE(track.getEnvelopeEditor(kind), nullptr);
        EXPECT_EQ(track.getEnvelopeEditor(kind)->getEnvelope(), clips[0]->getEnvelope(kind));
        EXPECT_EQ(track.getEnvelopeEditor(kind)->isEnabled(), kind == TrackComponent::tempoEnvelope) << kind;
    }
    const std::pair<int, Kind> choices[] = {{TrackComponent::volumeItem, TrackComponent::volumeEnvelope},
                                            {TrackComponent::keyItem, TrackComponent::keyEnvelope},
                                            {TrackComponent::tempoItem, TrackComponent::tempoEnvelope}};
    for (auto [item, chosen] : choices)
    {
        track.handlePopupMenuResult(item);
        for (Kind kind : kinds)
            EXPECT_EQ(track.getEnvelopeEditor(kind)->isEnabled(), kind == chosen) << "item " << item << ", curve " << kind;
    }

    const PlayerView player = showInPlayer();
    auto& readOnly = dynamic_cast<TrackComponent&>(*layoutOf(*player.sequencer).findComponentForEvent(*player.clip));
    for (Kind kind : kinds)
        EXPECT_EQ(readOnly.getEnvelopeEditor(kind), nullptr);
}

// Trimmed by one second at its start, the clip's curves still start at its untrimmed start: each
// editor begins 100 pixels left of the block and spans the untrimmed ten seconds.
TEST_F(TrackEnvelopeEditors, EachCurveSpansTheClipsUntrimmedLengthOverTheWaveArea)
{
    TrackComponent& track = showFirstTrack();
    clips[0]->setStart(second, true, false, true);
    ASSERT_NEAR(clips[0]->getLeftOffset(), second, 1.0);
    track.resized();
    for (auto kind : {TrackComponent::tempoEnvelope, TrackComponent::keyEnvelope, TrackComponent::volumeEnvelope})
    {
        EnvelopeComponent& editor = *track.getEnvelopeEditor(kind);
        EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(-100, 34, 1000, track.getHeight() - 34)) << kind;
        EXPECT_EQ(editor.getRangeStart(), 0.0);
        EXPECT_EQ(editor.getRangeEnd(), static_cast<int>(clips[0]->getLength()));
    }
}

// A press on the volume curve dragged down lowers both of its points as one undo step; meanwhile the
// layout does not scroll by itself.
TEST_F(TrackEnvelopeEditors, AVolumeCurveDragIsOneUndoStepAndHoldsTheLayoutsScrollingMeanwhile)
{
    TrackComponent& track = showFirstTrack();
    track.handlePopupMenuResult(TrackComponent::volumeItem);
    Envelope& volume = *clips[0]->getEnvelope(TrackComponent::volumeEnvelope);
    const double length = clips[0]->getLength();
    volume.clear();
    volume.addPoint(0.0, 0.5);
    volume.addPoint(length, 0.5);
    EnvelopeComponent& editor = *track.getEnvelopeEditor(TrackComponent::volumeEnvelope);
    editor.resized(); // nodes for the new points
    const std::vector<double> before = valuesOf(volume);

    const juce::Point<int> on = editor.getMapping().pixelOf(length / 2, volume.getValueAt(length / 2));
    const juce::Point<int> lower = on + juce::Point<int>(0, 40);
    editor.mouseDown(leftMouseEvent(editor, on, on));
    EXPECT_TRUE(layout.isEditInProgress());
    editor.mouseDrag(leftMouseEvent(editor, on, lower));
    editor.mouseUp(leftMouseEvent(editor, on, lower));
    EXPECT_FALSE(layout.isEditInProgress());
    const std::vector<double> after = valuesOf(volume);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_LT(after[0], before[0]);
    EXPECT_DOUBLE_EQ(after[0], after[1]) << "a segment moves both of its points by the same amount";

    ASSERT_TRUE(undo.undo());
    const std::vector<double> restored = valuesOf(*clips[0]->getEnvelope(TrackComponent::volumeEnvelope));
    ASSERT_EQ(restored.size(), before.size());
    for (std::size_t i = 0; i < restored.size(); ++i)
        EXPECT_NEAR(restored[i], before[i], 0.001) << "point " << i << " (the stored form rounds the value)";
    EXPECT_EQ(editor.getEnvelope(), clips[0]->getEnvelope(TrackComponent::volumeEnvelope));
    EXPECT_FALSE(undo.canUndo());
}

// A point added to the tempo curve by a double click ends with the track's tempo signal.
TEST_F(TrackEnvelopeEditors, AnEditOfTheTempoCurveEndsWithTheTempoSignal)
{
    TrackComponent& track = showFirstTrack();
    int finished = 0;
    lite::signals::ScopedConnection connection = track.connectTempoEditFinished([&] { ++finished; });
    EnvelopeComponent& editor = *track.getEnvelopeEditor(TrackComponent::tempoEnvelope);
    Envelope& tempo = *editor.getEnvelope();
    const int pointsBefore = tempo.getNumPoints();
    const double position = 4 * second;
    const juce::Point<int> at = editor.getMapping().pixelOf(position, tempo.getValueAt(position));
    editor.mouseDown(leftMouseEvent(editor, at, at));
    editor.mouseUp(leftMouseEvent(editor, at, at));
    const int finishedByTheClick = finished;
    editor.mouseDown(leftMouseEvent(editor, at, at, 2));
    editor.mouseDoubleClick(leftMouseEvent(editor, at, at, 2));

    EXPECT_EQ(tempo.getNumPoints(), pointsBefore + 1);
    EXPECT_EQ(finished, finishedByTheClick + 1);
    EXPECT_FALSE(layout.isEditInProgress());
}
} // namespace track_envelopes
