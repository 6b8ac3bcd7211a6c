// A track block's crossfades over sox click tracks in a real mix layout: beat matching a crossfade
// onto the earlier track and taking it back, and the crossfade that a drag over the earlier track's
// end creates, with its undo and the cue preload of a trimmed edge.
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/blocks/BeatMatching.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/ClickTrack.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>

namespace track_crossfades
{
constexpr double beat = click_track::beatFrames;
constexpr int clickBeats = 130;
const juce::ModifierKeys noSnap = juce::ModifierKeys::shiftModifier;

class TrackCrossfades : public TrackBlockFixture
{
protected:
    TrackCrossfades() { JuceUndoManager::getInstance()->beginNewTransaction({}); }
    ~TrackCrossfades() override
    {
        timeStretchEnabled = true;
        layout.getBlockSelection().deselectAll();
        runDeferredDeletions(); // undone crossfades are deleted late
    }

    // A clip of a 130-beat click track whose analysis puts beats `interval` frames apart, at start.
    AudioClip& addClickClip(MixDocument& mix, double start, double interval)
    {
        tl::TrackMd track = makeTrack("Click");
        // Analysis cache files are named after the audio file: a name of the test's own.
        const juce::String name = juce::String(testing::UnitTest::GetInstance()->current_test_info()->name())
                                  + juce::String(++tracksMade) + ".wav";
        std::vector<double> beats;
        for (int k = 0; k < clickBeats; ++k)
            beats.push_back(k * interval);
        click_track::describe(track, soxFile(name, 44100, click_track::synthArguments(clickBeats)), beats);
        auto* clip = new AudioClip();
        clip->getLocalContext().setLibraryId(addTrack(track));
        EXPECT_TRUE(clip->prepare(64, false));
        clip->setStart(start, false, false, false);
        mix.getTracks().addProcess(clip);
        return *clip;
    }

    // The press, one step of dx pixels and the release of a drag in the mode, as the block's mouse
    // handlers drive them, ending the edit's undo transaction.
    void drag(TrackComponent& block, int mode, int dx)
    {
        block.beginEditAction(false);
        block.setCurrentDragMode(mode);
        layout.beginDrag(&block, {});
        layout.dragStep(&block, dx, noSnap);
        layout.endDrag(&block);
        block.dragFinished();
        block.endEdit();
    }

    int pixelsFor(double samples) { return static_cast<int>(std::lround(samples / sequencer->getSamplesPerPixel())); }

    std::vector<TransitionAudioProcess*> transitions()
    {
        auto& container = layout.getDocument()->getTransitions();
        const std::lock_guard guard(container.getLock());
        return vexolin::audioengine::processesOfType<TransitionAudioProcess>(container);
    }

    std::vector<std::tuple<AudioClip*, int, int>> pendingPreloads()
    {
        std::vector<std::tuple<AudioClip*, int, int>> requests;
        CuePreloadRing::PreloadCuePosition taken{};
        while (sequencer->cueRing.take(taken))
            requests.emplace_back(taken.clip, taken.slot, taken.position);
        return requests;
    }

    static bool hasMatchEntries(const AudioClip& clip)
    {
        const auto& map = clip.getSourceSpeedMap();
        return std::any_of(map.begin(), map.end(), [](const auto& e) { return e.tag == beatmatch::matchTag; });
    }

    int tracksMade = 0;
};

TEST_F(TrackCrossfades, ABeatMatchedCrossfadePlaysTheNextTrackAtThePreviousTracksTempoUntilMatchingIsOff)
{
    // A 120 BPM track, and from its 121st beat a track whose beats are 125 BPM apart; a crossfade
    // with beat matching on over the ten beats they overlap.
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& previous = addClickClip(*mix, 0.0, beat);
    const double nextStart = 120 * beat;
    AudioClip& next = addClickClip(*mix, nextStart, 44100.0 * 60.0 / 125.0);
    auto* fade = new TransitionAudioProcess();
    fade->setStart(nextStart, false, false, false);
    fade->setLength(previous.getVisibleEnd() - nextStart);
    mix->getTransitions().addProcess(fade);
    sequencer->setDocument(std::move(mix));
    timeStretchEnabled = false; // pitch mode: the key follows the speed

    TrackComponent& block = blockOf(next);
    block.updateCrossfades(true, true);
    ASSERT_TRUE(hasMatchEntries(next));
    const auto& map = next.getSourceSpeedMap();
    EXPECT_NEAR(map.front().speed, 0.96, 1e-6);
    EXPECT_NEAR(next.getStart(), nextStart, 1.0) << "the first beats already coincide";
    ASSERT_FALSE(next.getKeyPoints().empty());
    EXPECT_EQ(next.getKeyPoints().front().position, 0);
    EXPECT_NEAR(next.getKeyPoints().front().speed, -70.67, 0.01);
    EXPECT_EQ(block.getBeatMatchMarker(), static_cast<int>(nextStart));
    // The tenth beat of the next track now plays where the previous track's 130th beat... lies
    // inside the overlap: its 9th beat falls on the previous track's 129th.
    const double ninth = next.toTimelinePosition(9 * 44100.0 * 60.0 / 125.0);
    EXPECT_NEAR(ninth, 129 * beat, 2.0);
    EXPECT_DOUBLE_EQ(fade->getVisibleStart(), next.getVisibleStart()) << "the crossfade covers the overlap";

    fade->setBeatMatch(false);
    block.updateCrossfades(true, true);
    EXPECT_FALSE(hasMatchEntries(next));
    EXPECT_NEAR(next.getSourceSpeedMap().front().speed, 0.96, 1e-6) << "the first entry keeps its speed";
}

TEST_F(TrackCrossfades, DraggingATrackOverTheEndOfTheOneBeforeCreatesOneCrossfadeThatUndoesWithTheMove)
{
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& first = addClickClip(*mix, 0.0, beat);
    const double apart = first.getVisibleEnd() + 44100.0;
    AudioClip& second = addClickClip(*mix, apart, beat);
    sequencer->setDocument(std::move(mix));
    sequencer->setVisibleRange(0, 2 * apart);
    TrackComponent& block = blockOf(second);
    ASSERT_TRUE(transitions().empty());

    drag(block, PositionedComponent::moveDrag, -pixelsFor(apart - 120 * beat));
    ASSERT_LT(second.getVisibleStart(), first.getVisibleEnd());
    ASSERT_EQ(transitions().size(), 1u);
    TransitionAudioProcess& fade = *transitions().front();
    EXPECT_DOUBLE_EQ(fade.getVisibleStart(), second.getVisibleStart());
    EXPECT_DOUBLE_EQ(fade.getVisibleEnd(), first.getVisibleEnd());
    EXPECT_FALSE(fade.getBeatMatch()) << "an overlap alone matches no beats";
    EXPECT_EQ(second.getSourceSpeedMap().size(), 1u);
    EXPECT_EQ(first.getSourceSpeedMap().size(), 1u);
    EXPECT_TRUE(block.hasCrossfadeAt(true));
    EXPECT_TRUE(blockOf(first).hasCrossfadeAt(false));

    JuceUndoManager::getInstance()->undo();
    EXPECT_EQ(transitions().size(), 0u) << "one undo step holds the move and the crossfade";
    EXPECT_DOUBLE_EQ(second.getVisibleStart(), apart);

    // The undo keeps the crossfade marks; a drag that ends away from the first track clears them.
    block.setCrossfadeFlag(true, false);
    drag(block, PositionedComponent::moveDrag, -pixelsFor(apart - 120 * beat));
    ASSERT_EQ(transitions().size(), 1u);
    drag(block, PositionedComponent::moveDrag, 1);
    block.setCrossfadeFlag(true, false); // only the crossfade on the lane keeps a second one out
    drag(block, PositionedComponent::moveDrag, -1);
    EXPECT_EQ(transitions().size(), 1u) << "dropped again where a crossfade joins them";
}

TEST_F(TrackCrossfades, ATrimmedEdgeQueuesAPreloadOfTheClipAtItsNewEdge)
{
    auto mix = std::make_unique<MixDocument>("");
    AudioClip& clip = addClickClip(*mix, 0.0, beat);
    sequencer->setDocument(std::move(mix));
    sequencer->setVisibleRange(0, clip.getVisibleEnd());
    TrackComponent& block = blockOf(clip);
    pendingPreloads();

    drag(block, PositionedComponent::leftEdgeDrag, pixelsFor(10 * beat));
    ASSERT_GT(clip.getLeftOffset(), 0.0);
    EXPECT_EQ(pendingPreloads(), (std::vector<std::tuple<AudioClip*, int, int>>{
                                     {&clip, 0, static_cast<int>(clip.toEventPosition(clip.getVisibleStart()))}}));
    EXPECT_EQ(block.getTrimAnchors().getTrimAnchorIndex(), 1) << "the anchor pair at the new trim";

    drag(block, PositionedComponent::rightEdgeDrag, -pixelsFor(10 * beat));
    EXPECT_EQ(pendingPreloads(), (std::vector<std::tuple<AudioClip*, int, int>>{
                                     {&clip, 1, static_cast<int>(clip.toEventPosition(clip.getVisibleEnd()))}}));
}
} // namespace track_crossfades
