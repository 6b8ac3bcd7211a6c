// The channel layout over real clips and transitions in a sequencer on the mix stream: installing
// documents, the decks, the clip queries, the signals, the keys and the play status.
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"
#include "mixmodel/events/MarkerPositionedEvent.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace channel_layout
{
// Positions on the timeline in samples. Most tests let neighbouring spans overlap, as in 0 to
// 441000 and 400000 to 900000, so that a transition has a stretch shared by two clips to lie in.
struct Span
{
    double start;
    double end;
};

class ChannelLayout : public ::testing::Test
{
protected:
    ChannelLayout()
    {
        // The volume strip's width is added on top, so that the strip does not eat into the 1000
        // pixels meant for the timeline.
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance()) // none once deleted by an earlier test
            holder->setMixSequencerComponent(sequencer.get());
    }
    // The destructor's body runs before the members are destroyed, so the holder drops its pointer
    // while the sequencer still exists.
    ~ChannelLayout() override
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // A document of clips over the spans, with library ids 1, 2, ... in the order given.
    static std::unique_ptr<MixDocument> mixOf(const std::vector<Span>& spans)
    {
        auto mix = std::make_unique<MixDocument>("");
        std::int64_t id = 1;
        for (const Span& span : spans)
            addClip(*mix, span.start, span.end, id++);
        return mix;
    }

    // Shows the document; returns it (the sequencer owns it).
    MixDocument& install(std::unique_ptr<MixDocument> mix)
    {
        // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
        // document at the same address, so the reference, like clip and transition pointers taken
        // earlier, stays good for as long as the sequencer keeps this document.
        MixDocument& shown = *mix;
        sequencer->setDocument(std::move(mix));
        return shown;
    }

    // The clips in container order, which is start order only once the layout has assigned the
    // decks. The loop ends when getProcess finds nothing at the index; a process that is not an
    // AudioClip would appear as a null entry.
    static std::vector<AudioClip*> clipsOf(MixDocument& mix)
    {
        std::vector<AudioClip*> clips;
        vexolin::audioengine::AudioProcess* process = nullptr;
        for (int index = 0; mix.getTracks().getProcess(index, &process); ++index)
            clips.push_back(dynamic_cast<AudioClip*>(process));
        return clips;
    }

    // Keeps only the level of each fade point and drops its position, so comparisons made with it
    // say nothing about where the points lie.
    static std::vector<float> fadeValues(TransitionAudioProcess& transition)
    {
        std::vector<float> values;
        for (const auto& point : transition.getFadePoints())
            values.push_back(point.second);
        return values;
    }

    // The condition is never true, so the message loop runs for the whole timeout and asynchronous
    // broadcasts get delivered before the test goes on.
    static void letChangesArrive() { runMessagesUntil([] { return false; }, 50); }

    // The order of these members matters: JUCE comes up first and goes down last, the device state
    // exists before the device built on it, the manager before the sequencer that uses it, and the
    // layout reference is bound last because it is looked up from the sequencer.
    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
};

// Each case installs a new document in the same sequencer, so the decks must come out right
// whatever the previous case left behind.
TEST_F(ChannelLayout, DecksAlternateInStartOrderAndAClipInsideTheLastOneDoesNotFlipThem)
{
    struct Case
    {
        const char* name;
        std::vector<Span> spans; // in container order
        std::vector<int> decks;  // in start order
    };
    // In the first case B (20000 to 60000) lies inside A and takes deck 1. C starts at 90000,
    // while A still plays on deck 0 until 100000, so C must be set against A and gets deck 1 too.
    // Flipping after B would put C on deck 0 on top of A.
    const std::vector<Case> cases{
        {"B wholly inside A", {{0, 100000}, {20000, 60000}, {90000, 150000}}, {0, 1, 1}},
        {"four in a row", {{0, 100000}, {90000, 200000}, {190000, 300000}, {290000, 400000}}, {0, 1, 0, 1}},
        {"added out of order", {{190000, 300000}, {0, 100000}, {90000, 200000}}, {0, 1, 0}},
        {"one clip", {{5000, 9000}}, {0}},
    };
    for (const Case& c : cases)
    {
        MixDocument& mix = install(mixOf(c.spans));
        std::vector<int> decks;
        // Lies below every start used here, so the first clip passes the order check even when it
        // starts at 0.
        double previousStart = -1.0;
        for (AudioClip* clip : clipsOf(mix))
        {
            EXPECT_GE(clip->getVisibleStart(), previousStart) << c.name << ": the container is sorted by start";
            previousStart = clip->getVisibleStart();
            decks.push_back(clip->getChannel());
        }
        EXPECT_EQ(decks, c.decks) << c.name;
    }
}

// The layout always puts these two clips on decks 0 and 1. Stored as 1 and 0 they swap, and each
// fade level v must become 1 - v; stored as 0 and 1 the fade must stay untouched.
TEST_F(ChannelLayout, ATransitionWhoseClipChangedDeckHasItsFadeMirroredExactlyOnce)
{
    struct Case
    {
        int firstDeck, secondDeck; // as stored in the document
        bool mirrored;
    };
    for (const Case c : {Case{1, 0, true}, Case{0, 1, false}})
    {
        auto mix = mixOf({{0, 441000}, {400000, 900000}});
        const auto clips = clipsOf(*mix);
        clips[0]->setChannel(c.firstDeck);
        clips[1]->setChannel(c.secondDeck);
        TransitionAudioProcess& transition = addTransition(*mix, 400000, 441000);
        // An uneven level makes mirroring visible: 0.875 turns into 0.125, and a second mirroring
        // would bring back 0.875 and fail the comparison. Both numbers are exact in a float, so
        // this point needs no tolerance.
        transition.getFadeEnvelope(true)->addPoint(0.0, 0.875);
        // Copied before the install, because installing is what changes the fade in place.
        const std::vector<float> before = fadeValues(transition);
        ASSERT_GE(before.size(), 2u);

        install(std::move(mix));

        std::vector<float> expected = before;
        if (c.mirrored)
            for (float& value : expected)
                value = 1.0f - value;
        EXPECT_EQ(fadeValues(transition), expected) << c.firstDeck << c.secondDeck;
        EXPECT_EQ(clips[0]->getChannel(), 0);
        EXPECT_EQ(clips[1]->getChannel(), 1);
        auto* view = dynamic_cast<TransitionDeckBlock*>(layout.findComponentForEvent(transition));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getDeck(), 0) << "the fade runs from the first clip's deck";
    }
}

TEST_F(ChannelLayout, ADocumentWhoseClipsWereAllRemovedLosesItsTransitionsAtTheNextDeckAssignment)
{
    auto mix = mixOf({{0, 441000}, {400000, 900000}});
    addTransition(*mix, 400000, 441000);
    MixDocument& shown = install(std::move(mix));
    ASSERT_EQ(shown.getTransitions().getProcessCount(), 1);

    shown.getTracks().clearProcesses(true);
    // Removing the clips does not touch the transitions by itself; they go only when the decks are
    // assigned.
    EXPECT_EQ(shown.getTransitions().getProcessCount(), 1);
    layout.assignDecks();

    EXPECT_EQ(shown.getTransitions().getProcessCount(), 0);
}

TEST_F(ChannelLayout, InstallingMakesTrackBlocksInStartOrderAndTakesOutATransitionBetweenNoClips)
{
    // The clip that starts last is added first, so blocks made in the order of adding would fail
    // the checks below.
    auto mix = mixOf({{850000, 1300000}, {0, 441000}, {400000, 900000}});
    // The first two transitions fill the overlaps of neighbouring clips, 400000 to 441000 and
    // 850000 to 900000. The third starts at 2000000, well after the last clip ends at 1300000, and
    // so has no clips to join.
    TransitionAudioProcess& first = addTransition(*mix, 400000, 441000);
    TransitionAudioProcess& second = addTransition(*mix, 850000, 900000);
    TransitionAudioProcess& stray = addTransition(*mix, 2000000, 2100000);
    bool strayDeleted = false;
    // Left connected: the transition takes its signal with it when it is freed.
    stray.addListener([&](PositionedEvent*, PositionedEvent::ChangeType change, double) {
        // Once set, the flag stays set, whatever other changes the transition reports afterwards.
        strayDeleted = strayDeleted || change == PositionedEvent::Deleted;
    });

    MixDocument& shown = install(std::move(mix));

    ChannelComponent& lane = *layout.getLane(1);
    ASSERT_EQ(lane.getNumChildComponents(), 5) << "three track blocks and the two preview markers";
    std::vector<IPositionedComponent*> tracks;
    layout.collectComponents(1, IPositionedComponent::trackItem, tracks);
    ASSERT_EQ(tracks.size(), 3u);
    // Read after the install, when the container is in start order, so that row n of the blocks
    // can be compared with clip n.
    const auto clips = clipsOf(shown);
    int previousX = -1;
    for (std::size_t row = 0; row < tracks.size(); ++row)
    {
        auto& block = dynamic_cast<TrackComponent&>(*tracks[row]);
        EXPECT_EQ(block.getPositionedEvent(), clips[row]);
        EXPECT_EQ(block.getParentComponent(), &lane);
        EXPECT_GT(block.getX(), previousX);
        previousX = block.getX();
    }
    auto& middle = dynamic_cast<TrackComponent&>(*tracks[1]);
    // The middle clip overlaps both its neighbours, so it has a crossfade at either end.
    EXPECT_TRUE(middle.hasCrossfadeAt(true) && middle.hasCrossfadeAt(false));

    // Each transition is shown on the tool lanes of the two tracks it joins.
    for (TransitionAudioProcess* transition : {&first, &second})
    {
        const auto views = PositionedComponentContainer::getInstance()->getComponentsForEvent(transition);
        ASSERT_EQ(views.size(), 2u);
        EXPECT_NE(views[0]->getOwner(), nullptr);
        EXPECT_NE(views[1]->getOwner(), nullptr);
        // Different owners show that the two views sit in two track blocks and not twice in the
        // same one.
        EXPECT_NE(views[0]->getOwner(), views[1]->getOwner());
        for (const auto* view : views)
            EXPECT_EQ(view->getHeight(), view->getParentHeight()) << "as high as the tool lane";
    }

    EXPECT_EQ(shown.getTransitions().getProcessCount(), 2);
    EXPECT_TRUE(PositionedComponentContainer::getInstance()->getComponentsForEvent(&stray).empty());
    EXPECT_FALSE(strayDeleted) << "freed only once the audio thread cannot be inside it";
    // Runs the postponed deletion by hand. The listener writes to a local variable of this test,
    // so the transition has to be freed before the test returns.
    runDeferredDeletions();
    EXPECT_TRUE(strayDeleted);
}

TEST_F(ChannelLayout, InstallingNoDocumentEmptiesTheLaneAndAnnouncesTheLayoutOnce)
{
    auto mix = mixOf({{0, 441000}, {400000, 900000}});
    addTransition(*mix, 400000, 441000);
    install(std::move(mix));
    ASSERT_EQ(layout.getLane(1)->getNumChildComponents(), 4) << "two track blocks and the two preview markers";
    // Attached after the install, so the signals of that first document are not recorded and the
    // single line expected below belongs to the removal.
    LayoutSignalRecorder recorder(layout);

    layout.setDocument(nullptr);

    EXPECT_EQ(layout.getLane(1)->getNumChildComponents(), 0);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"layoutChanged"});
    EXPECT_EQ(layout.getNumClips(), 0);
    EXPECT_EQ(layout.getCachedLength(), 0.0);
    // With no clips left, a null event is accepted and simply counts as not covered.
    EXPECT_FALSE(layout.isCoveredByOtherClip(nullptr));
}

// Three clips: A [0, 441000), B [400000, 900000), C [850000, 1300000) with a track id above 2^31.
class ChannelLayoutQueries : public ChannelLayout
{
protected:
    // The member initialiser of mix has already installed the document when this body runs. Clips
    // A and B keep the ids 1 and 2 from mixOf; only C gets the large one. After a test installs
    // another document, mix and clips must no longer be used.
    ChannelLayoutQueries()
    {
        clips = clipsOf(mix);
        clips[2]->getLocalContext().setLibraryId(bigId);
    }

    PositionedComponent* blockOf(int row) { return dynamic_cast<PositionedComponent*>(layout.findComponentForEvent(*clips[row])); }

    // Cut to 32 bits this would be 5000000000 - 4294967296 = 705032704, an id no clip has, so a
    // lookup that shortened its ids would be noticed.
    static constexpr std::int64_t bigId = 5000000000;
    MixDocument& mix = install(mixOf({{0, 441000}, {400000, 900000}, {850000, 1300000}}));
    std::vector<AudioClip*> clips;
};

TEST_F(ChannelLayoutQueries, AnswerWhichClipPlaysWhere)
{
    // An index outside the clips, on either side, gives the length of the whole layout, here the
    // end of C.
    EXPECT_EQ(layout.getClipStartOrLength(-1), 1300000.0);
    EXPECT_EQ(layout.getClipStartOrLength(3), 1300000.0);
    EXPECT_EQ(layout.getClipStartOrLength(1), 400000.0);

    // Position 420000 lies in both A and B, and the two queries choose by different rules: this
    // one by container order, findClipContaining by the earlier end.
    EXPECT_EQ(layout.trackComponentAt(420000), blockOf(0)) << "the first in container order";
    EXPECT_EQ(layout.trackComponentAt(1000000), blockOf(2));
    EXPECT_EQ(layout.trackComponentAt(0), nullptr) << "a start is not inside";
    EXPECT_EQ(layout.trackComponentAt(1300000), nullptr);
    EXPECT_EQ(layout.findClipContaining(420000), clips[0]) << "the one that ends first";
    // B and C both cover 870000; B ends at 900000 and C at 1300000, so B is the answer.
    EXPECT_EQ(layout.findClipContaining(870000), clips[1]);
    // The comparison is strict: B starts exactly at 400000 and does not count, whereas C at 850000
    // lies before 850001.
    EXPECT_EQ(layout.lastTrackComponentStartingBefore(400000), blockOf(0));
    EXPECT_EQ(layout.lastTrackComponentStartingBefore(850001), blockOf(2));

    EXPECT_EQ(layout.findClipByTrackId(bigId), clips[2]);
    EXPECT_EQ(layout.findClipByTrackId(static_cast<std::int32_t>(bigId)), nullptr) << "no id is cut to 32 bits";
    EXPECT_EQ(layout.findClipByTrackId(2), clips[1]);
    EXPECT_TRUE(layout.containsAnyTrack({99, bigId}));
    EXPECT_FALSE(layout.containsAnyTrack({99}));
    EXPECT_EQ(layout.getClipIndex(clips[1]), 1);
    AudioClip stranger;
    // A clip that is not in the layout gets the number of clips as its index, not -1, so callers
    // must compare against getNumClips.
    EXPECT_EQ(layout.getClipIndex(&stranger), 3);
    EXPECT_EQ(layout.getNumClips(), 3);
}

TEST_F(ChannelLayoutQueries, TellWhetherAnEventLiesWithinAnotherClip)
{
    // Builds a free-standing marker over the span; it is never added to the document, so only the
    // layout's clips can cover it.
    const auto covered = [&](double start, double end) {
        MarkerPositionedEvent event;
        event.setStart(start, false, false, false);
        event.setLength(end - start);
        return layout.isCoveredByOtherClip(&event);
    };
    EXPECT_TRUE(covered(500000, 600000));
    EXPECT_TRUE(covered(430000, 900000)) << "ends exactly with B";
    // A single clip has to hold the whole span. A, B and C together cover 0 to 950000, but none of
    // them does so alone.
    EXPECT_FALSE(covered(0, 950000));
    EXPECT_FALSE(covered(1200000, 1400000));
    for (AudioClip* clip : clips)
        EXPECT_FALSE(layout.isCoveredByOtherClip(clip)) << "a clip does not cover itself";
}

TEST_F(ChannelLayoutQueries, FindTheCoveringClipBeforeTheDecksAreAssignedAgain)
{
    // Moved past the others without a deck assignment: the container is no longer in start order.
    clips[0]->setStart(1400000, false, false, false);
    MarkerPositionedEvent event;
    event.setStart(500000, false, false, false);
    event.setLength(100000);
    // A now starts at 1400000 but still stands first in the container. A search that stopped at
    // the first clip starting after the event would stop at A and miss B, which holds 500000 to
    // 600000.
    EXPECT_TRUE(layout.isCoveredByOtherClip(&event));
}

TEST_F(ChannelLayoutQueries, EachSignalComesFromItsOwnTrigger)
{
    auto mixWithTransition = mixOf({{0, 441000}, {400000, 900000}});
    TransitionAudioProcess& transition = addTransition(*mixWithTransition, 400000, 441000);
    LayoutSignalRecorder recorder(layout);
    // Hands over the recorded lines and empties the recorder, so each expectation sees only what
    // happened since the last one.
    const auto take = [&] { return std::exchange(recorder.lines, {}); };

    layout.selectTrack(1);
    EXPECT_TRUE(take().empty()) << "the selection broadcasts asynchronously";
    letChangesArrive();
    EXPECT_EQ(take(), std::vector<std::string>{"selectionChanged 1"});

    layout.sendLayoutChanged();
    EXPECT_EQ(take(), std::vector<std::string>{"layoutChanged"});

    AudioClip* clip = clips[2];
    ASSERT_EQ(clip->getPlayStatusListener(), &layout);
    // Calls the listener directly in place of a real change of play status, which shows that the
    // layout passes the call on at once.
    clip->getPlayStatusListener()->playStatusChanged(clip, true);
    EXPECT_EQ(take(), std::vector<std::string>{"playStatusChanged"});

    const auto shownClips = clipsOf(install(std::move(mixWithTransition)));
    // The layout signals are sent during the install, but the selection change is a broadcast that
    // needs the message loop, which is why it comes last in the list.
    letChangesArrive();
    // The old document goes (layout announced), the new one comes (layout announced); the selection
    // of the old blocks is dropped.
    EXPECT_EQ(take(), (std::vector<std::string>{"layoutChanged", "layoutChanged", "selectionChanged 0"}));

    auto& view = dynamic_cast<PositionedComponent&>(*layout.findComponentForEvent(transition));
    view.bringToFront(false);
    // The transition's twin in the other track block comes to the front with it and says so too.
    EXPECT_EQ(take(), (std::vector<std::string>{"typeBroughtToFront 2", "typeBroughtToFront 2"}));
    dynamic_cast<PositionedComponent&>(*layout.findComponentForEvent(*shownClips[0])).bringToFront(false);
    EXPECT_TRUE(take().empty()) << "a track block comes to the front silently";
}

TEST_F(ChannelLayoutQueries, CtrlASelectsOnlyTheTrackBlocksAndOtherCombinationsDoNothing)
{
    // The transition gives Ctrl+A something it must leave out: three track blocks are expected
    // although the layout also holds transition views.
    auto mixWithTransition = mixOf({{0, 441000}, {400000, 900000}, {850000, 1300000}});
    addTransition(*mixWithTransition, 400000, 441000);
    install(std::move(mixWithTransition));
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys ctrlShift(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

    EXPECT_FALSE(layout.keyPressed(juce::KeyPress('A', ctrlShift, 0)));
    EXPECT_FALSE(layout.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey, ctrl, 0)));
    EXPECT_FALSE(layout.hasSelection());

    // The result is false even though the key did its work, so only the selection tells whether a
    // combination was acted on.
    EXPECT_FALSE(layout.keyPressed(juce::KeyPress('a', ctrl, 0)));
    ASSERT_EQ(layout.getSelection().size(), 3u);
    for (IPositionedComponent* block : layout.getSelection())
        EXPECT_EQ(block->getType(), IPositionedComponent::trackItem);

    // A copy, so that the selection after Ctrl+Delete is compared with the earlier state and not
    // with itself.
    const auto selected = layout.getSelection();
    EXPECT_FALSE(layout.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey, ctrl, 0)));
    EXPECT_EQ(layout.getSelection(), selected);
}

TEST_F(ChannelLayoutQueries, TheRightArrowMovesATrackWithEverythingAfterItByOnePixelAsOneUndoStep)
{
    layout.selectTrack(1);
    // One pixel in samples, read before the key press. It need not be a whole number, hence the
    // comparisons with floating-point tolerance below.
    const double step = sequencer->getSamplesPerPixel();
    ASSERT_GT(step, 0.0);

    EXPECT_FALSE(layout.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));

    EXPECT_EQ(clips[0]->getVisibleStart(), 0.0);
    EXPECT_DOUBLE_EQ(clips[1]->getVisibleStart(), 400000 + step);
    EXPECT_DOUBLE_EQ(clips[2]->getVisibleStart(), 850000 + step);
    EXPECT_FALSE(layout.isEditInProgress());
    // A single undo has to bring back both B and C; if each move were its own step, one of them
    // would stay shifted.
    ASSERT_TRUE(JuceUndoManager::getInstance()->undo());
    EXPECT_EQ(clips[1]->getVisibleStart(), 400000.0);
    EXPECT_EQ(clips[2]->getVisibleStart(), 850000.0);
}

// The play status of a clip of a real file, as the sequencer's render leaves it block by block.
class ChannelLayoutPlayStatus : public SequencerClips
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F(ChannelLayoutPlayStatus, AClipPlaysWhileTheSequencerRendersOverItAndNotPastItOrSuspended)
{
    auto sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
    auto mix = mixOf({{soxFile("tone.wav", 44100, {"1", "sine", "440"}), 0}}); // one second long
    vexolin::audioengine::AudioProcess* process = nullptr;
    // The clip is looked up before the document is moved into the sequencer; its address stays
    // valid afterwards.
    ASSERT_TRUE(mix->getTracks().getProcess(0, &process));
    auto* clip = dynamic_cast<AudioClip*>(process);
    sequencer->setDocument(std::move(mix));

    EXPECT_FALSE(layout.isClipPlaying(0));
    // The clip is 44100 samples long, so a block at 6400 falls inside it and one at 88200, two
    // seconds in, lies past its end.
    renderBlock(*sequencer, 6400.0);
    EXPECT_TRUE(layout.isClipPlaying(0));
    // An index without a clip reads as not playing.
    EXPECT_FALSE(layout.isClipPlaying(7));
    renderBlock(*sequencer, 88200.0);
    EXPECT_FALSE(layout.isClipPlaying(0)) << "past its end";

    // Brings the clip back to playing first, so that the false at the end can only come from the
    // suspension.
    renderBlock(*sequencer, 6400.0);
    ASSERT_TRUE(layout.isClipPlaying(0));
    clip->setSuspended(true);
    // The same position as before: the status is renewed by rendering, so another block has to run
    // before the suspension shows.
    renderBlock(*sequencer, 6400.0);
    EXPECT_FALSE(layout.isClipPlaying(0)) << "suspended while heard";
}
} // namespace channel_layout
