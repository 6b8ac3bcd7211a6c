// The timeline edits of a real mix channel layout over clips of sox-made library tracks, judged by
// the mix document's XML text after each edit, after its undo and after its redo; without a display.
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/timeline/AddTrackMessage.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace timeline_edits
{
using vexolin::audioengine::processesOfType;

// Shows a mix of tone clips, edits it through the layout and compares the document's text, the
// clips' starts and the track blocks with what is expected. The undo manager is shared by the
// whole process, so its history is cleared when the fixture is built and again between the cases
// of the table. Tests that check announcements create their signal recorder after the mix is
// shown, so it hears the edit alone.
class TimelineEdits : public WithToneTracks<TrackBlockFixture>
{
protected:
    TimelineEdits() { undo().clearUndoHistory(); }
    ~TimelineEdits() override { runDeferredDeletions(); }

    static JuceUndoManager& undo() { return *JuceUndoManager::getInstance(); }

    // Shows a mix of tone clips over the spans with transitions over the ranges (seconds); its clips
    // in span order.
    std::vector<AudioClip*> showTracks(const std::vector<ToneSpan>& spans,
                                       const std::vector<std::pair<double, double>>& transitions = {})
    {
        // The clips are listed before the mix is moved into the sequencer; the pointers returned
        // do not own them.
        auto mix = toneMix(spans, transitions);
        const auto clips = processesOfType<AudioClip>(mix->getTracks());
        sequencer->setDocument(std::move(mix));
        return clips;
    }

    std::string xml()
    {
        juce::String text;
        // An empty result means the text was written; anything else is the error, and it fails the
        // test that asked.
        EXPECT_EQ(layout.getDocument()->toXmlText(text, false, false), "");
        return text.toStdString();
    }

    // The starts (seconds) of the document's clips in clip order.
    std::vector<double> clipStarts()
    {
        std::vector<double> starts;
        for (AudioClip* clip : processesOfType<AudioClip>(layout.getClipContainer()))
            starts.push_back(clip->getVisibleStart() / second);
        return starts;
    }

    int trackBlockCount()
    {
        std::vector<IPositionedComponent*> blocks;
        // Counts the blocks of the view, not the clips of the document, so a clip left without a
        // block or a block without a clip shows up.
        layout.collectComponents(1, IPositionedComponent::trackItem, blocks);
        return static_cast<int>(blocks.size());
    }
};

TEST_F(TimelineEdits, EachEditUndoesToTheMixBeforeItAndRedoesToTheSameText)
{
    struct Case
    {
        const char* name;
        std::vector<ToneSpan> spans;
        // Gets the clips in the order of spans, so index 1 is the clip of the second span.
        std::function<void(ChannelLayoutComponent&, const std::vector<AudioClip*>&)> edit;
        std::vector<double> startsAfter; // seconds, in clip order
    };
    const auto removeClip = [](int index) {
        // The index is copied into the inner function, which runs after the outer call has
        // returned; the block is looked up only then, once the mix is shown.
        return [index](ChannelLayoutComponent& layout, const std::vector<AudioClip*>& clips) {
            layout.removeComponent(layout.findComponentForEvent(*clips[static_cast<std::size_t>(index)]), true);
        };
    };
    // Spans are start and length in seconds. Removing the first of {0, 10}, {8, 10}, {16, 10}
    // moves the others left by 8 s, to 0 and 8, which keeps their 2 s overlap. With {2, 10}, {2,
    // 3}, {12, 5} the followers can move by 2 s at most, since the nearest starts at 2, so they
    // land on 0 and 10.
    const std::vector<Case> cases{
        {"a track wholly inside another leaves the rest in place", {{0, 30}, {5, 5}, {25, 15}}, removeClip(1), {0, 25}},
        {"the first track's followers close its gap but the 2 s overlap", {{0, 10}, {8, 10}, {16, 10}}, removeClip(0),
         {0, 8}},
        {"followers never move before 0; two tracks starting together keep their order", {{2, 10}, {2, 3}, {12, 5}}, removeClip(0), {0, 10}},
        {"no ids remove every track",
         {{0, 10}, {8, 10}},
         [](ChannelLayoutComponent& layout, const std::vector<AudioClip*>&) { layout.removeTracksWithIds({}); },
         {}},
        {"ids remove their tracks only",
         {{0, 10}, {10, 10}, {20, 10}},
         [](ChannelLayoutComponent& layout, const std::vector<AudioClip*>& clips) {
             // The middle track goes, and the last one moves from 20 to 10 to close the gap.
             layout.removeTracksWithIds({clips[1]->getLibraryId()});
         },
         {0, 10}},
        {"Delete removes the selection",
         {{0, 10}, {10, 10}, {20, 10}},
         [](ChannelLayoutComponent& layout, const std::vector<AudioClip*>&) {
             // Rows 0 and 2 are selected, so the middle track alone remains and moves from 10 to
             // 0.
             layout.selectTracks({0, 2});
             layout.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey));
         },
         {0}},
        {"a row past the end puts the track after the last one",
         {{0, 10}, {10, 10}, {20, 10}},
         [](ChannelLayoutComponent& layout, const std::vector<AudioClip*>&) { layout.moveTrack(0, 7); },
         {0, 10, 20}},
        {"a track moved forward goes before the track of the row",
         {{0, 10}, {10, 5}, {15, 10}},
         [](ChannelLayoutComponent& layout, const std::vector<AudioClip*>&) { layout.moveTrack(2, 0); },
         {0, 10, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto clips = showTracks(c.spans);
        const std::string before = xml();
        c.edit(layout, clips);
        // Closes the edit's transaction, so all it recorded is undone below as a single step.
        undo().beginNewTransaction({});
        const std::string after = xml();
        // For the track moved from row 2 to row 0, the 10 s track lands at 0 and pushes the other
        // two to 10 and 20.
        EXPECT_EQ(clipStarts(), c.startsAfter);
        EXPECT_EQ(trackBlockCount(), static_cast<int>(c.startsAfter.size()));

        ASSERT_TRUE(undo().undo());
        // Comparing the whole text covers everything the document writes, not just the starts
        // checked above.
        EXPECT_EQ(xml(), before);
        EXPECT_EQ(trackBlockCount(), static_cast<int>(c.spans.size()));
        ASSERT_TRUE(undo().redo());
        EXPECT_EQ(xml(), after);
        EXPECT_EQ(trackBlockCount(), static_cast<int>(c.startsAfter.size()));
        // The steps belong to this case's mix, which the next showTracks replaces.
        undo().clearUndoHistory();
    }
}

TEST_F(TimelineEdits, AMovedTrackTakesItsNewPlaceWithItsOwnLengthAndEqualRowsChangeNothing)
{
    const auto clips = showTracks({{0, 10}, {10, 5}, {15, 10}});
    const std::string before = xml();
    // A move to its own row counts as done, yet it must leave neither a change nor an undo step.
    EXPECT_TRUE(layout.moveTrack(1, 1));
    EXPECT_EQ(xml(), before);
    EXPECT_FALSE(undo().canUndo());

    LayoutSignalRecorder signals(layout);
    EXPECT_TRUE(layout.moveTrack(0, 7));
    // The 5 s track now fills 0 to 5 and the last one 5 to 15, so the moved track starts at 15.
    EXPECT_EQ(clips[0]->getVisibleStart(), 15 * second) << "after the last track, which moved left by 10 s";
    EXPECT_EQ(clips[1]->getVisibleStart(), 0.0);
    const std::string id = std::to_string(clips[0]->getLibraryId());
    // A move is announced as one removal and one addition of the same track, and the items change
    // once although three clips moved.
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "trackChanged " + id + " removed"), 1);
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "trackChanged " + id + " added"), 1);
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "itemsChanged"), 1);
}

TEST_F(TimelineEdits, AnUndoneTransitionRemovalPutsTheTransitionBackInStartOrder)
{
    // The transitions lie in the overlaps of neighbouring tracks: 9 to 10 and 18 to 19.
    showTracks({{0, 10}, {9, 10}, {18, 10}}, {{9, 10}, {18, 19}});
    const std::string before = xml();
    vexolin::audioengine::AudioProcess* first = nullptr;
    ASSERT_TRUE(layout.getDocument()->getTransitions().getProcess(0, &first));

    LayoutSignalRecorder signals(layout);
    ASSERT_TRUE(layout.removeComponent(layout.findComponentForEvent(dynamic_cast<PositionedEvent&>(*first)), true));
    undo().beginNewTransaction({});
    EXPECT_EQ(layout.getDocument()->getTransitions().getProcessCount(), 1);
    // Comparing the whole list also rules out a trackChanged line, since no track came or went.
    EXPECT_EQ(signals.lines, std::vector<std::string>{"itemsChanged"});
    const std::string after = xml();

    ASSERT_TRUE(undo().undo());
    // A transition put back at the end of the list would have the right range but change the text.
    EXPECT_EQ(xml(), before) << "the earlier transition comes back first";
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(xml(), after);
}

TEST_F(TimelineEdits, ATrackThatLeftTheLibraryGetsNoBlockBackAndTheMixKeepsNoClipOfIt)
{
    const auto clips = showTracks({{0, 10}, {10, 10}});
    const juce::int64 removedId = clips[0]->getLibraryId();
    LayoutSignalRecorder signals(layout);
    layout.removeTracksAt({0});
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "trackChanged " + std::to_string(removedId) + " removed"), 1);
    {
        // The lock ends with this block, before the undo below has to deal with the missing track.
        MusicRepository::WriteLock lock(*repository);
        repository->deleteTrack(lock, removedId);
    }

    // Carries the id of a track the repository no longer has, so no block can be made for it; the
    // test keeps ownership.
    auto orphan = std::make_unique<AudioClip>();
    orphan->getLocalContext().setLibraryId(removedId);
    EXPECT_FALSE(layout.addComponentForEvent(orphan.get(), nullptr));
    // The result is not checked, because this step is meant to fail; what counts is the state it
    // leaves.
    undo().undo();
    EXPECT_FALSE(undo().canRedo()) << "the failed step drops the history";
    EXPECT_EQ(trackBlockCount(), 1);
    // A clip put back without its block would make this 2.
    EXPECT_EQ(layout.getNumClips(), 1);
}

TEST_F(TimelineEdits, AnAppendedTrackStartsAtTheMixLengthAndIsAnnouncedOnce)
{
    showTracks({{0, 10}, {8, 10}});
    const juce::int64 id = toneTrack(3);
    LayoutSignalRecorder signals(layout);
    // Handled by a direct call, so the result can be checked at once without running the message
    // loop.
    layout.handleMessage(AddTrackMessage(trackDescription(id)));

    AudioClip* appended = layout.findClipByTrackId(id);
    ASSERT_NE(appended, nullptr);
    // The last track runs from 8 to 18, so the mix is 18 s long although the two lengths add up to
    // 20.
    EXPECT_EQ(appended->getVisibleStart(), 18 * second);
    EXPECT_EQ(trackBlockCount(), 3);
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "trackChanged " + std::to_string(id) + " added"), 1);
}

TEST_F(TimelineEdits, ShiftsKeepEveryStartAtOrAfterZero)
{
    PositionedEvent* none = nullptr;
    // The clamp works from the numbers in the entries, so they need no real events.
    const std::vector<MoveEntry> entries{{none, 5.0, true}, {none, 2.0, true}, {none, 9.0, true}};
    // The earliest start is 2, so a shift of -3 is cut to -2; -1 and 4 pass unchanged, and without
    // entries nothing limits the shift.
    EXPECT_EQ(ChannelLayoutComponent::clampMoveToTimelineStart(entries, -3.0), -2.0);
    EXPECT_EQ(ChannelLayoutComponent::clampMoveToTimelineStart(entries, -1.0), -1.0);
    EXPECT_EQ(ChannelLayoutComponent::clampMoveToTimelineStart(entries, 4.0), 4.0);
    EXPECT_EQ(ChannelLayoutComponent::clampMoveToTimelineStart({}, -4.0), -4.0);
}
} // namespace timeline_edits
