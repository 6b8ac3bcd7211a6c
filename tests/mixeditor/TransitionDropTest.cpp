// A crossfade ("X-FADE") dragged from the tool bar onto a track block's tool lane of a real mix
// layout showing 0 to 10 seconds, 100 pixels a second: its deck, its fade, its twins, the pull of a
// track that barely overlaps, and the drop as one undo step; without a display.
#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/graph/ProcessesOfType.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/mixeditor/support/DeferredDeletions.h"
#include "tests/mixeditor/support/TrackBlockFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace transition_drop
{
using vexolin::audioengine::processesOfType;

constexpr double second = 44100.0;

class TransitionDrop : public TrackBlockFixture
{
protected:
    TransitionDrop() { undo.clearUndoHistory(); }
    ~TransitionDrop() override { runDeferredDeletions(); } // the crossfades that undone drops took out

    // Shows clips over the spans (seconds) and the first 10 seconds.
    std::vector<AudioClip*> showSpans(const std::vector<std::pair<double, double>>& spans)
    {
        std::vector<std::pair<double, double>> samples;
        for (auto [start, end] : spans)
            samples.emplace_back(start * second, end * second);
        const auto clips = showClips(samples);
        sequencer->setVisibleRange(0.0, 10 * second);
        undo.clearUndoHistory();
        return clips;
    }

    // Drags "X-FADE" onto the tool lane of the clip's track block with the mouse at the position
    // (seconds) and drops it there.
    void dropCrossfadeOn(AudioClip& clip, double at)
    {
        ChannelComponent& lane = blockOf(clip).getToolLane();
        const juce::DragAndDropTarget::SourceDetails details{
            "X-FADE", nullptr, {sequencer->lengthToPixels(at * second - clip.getVisibleStart()), 10}};
        ASSERT_TRUE(lane.isInterestedInDragSource(details));
        lane.itemDragEnter(details);
        lane.itemDropped(details);
        undo.beginNewTransaction({});
    }

    std::vector<TransitionAudioProcess*> transitions()
    {
        auto& container = layout.getDocument()->getTransitions();
        const std::lock_guard guard(container.getLock());
        return processesOfType<TransitionAudioProcess>(container);
    }

    // The clips whose track blocks carry a block of the transition.
    static std::set<PositionedEvent*> carriersOf(TransitionAudioProcess& transition)
    {
        std::set<PositionedEvent*> clips;
        for (auto* block : PositionedComponentContainer::getInstance()->getComponentsForEvent(&transition))
            if (auto* track = dynamic_cast<TransitionComponent*>(block)->getContainingTrackComponent())
                clips.insert(track->getPositionedEvent());
        return clips;
    }

    static std::vector<double> startsOf(const std::vector<AudioClip*>& clips)
    {
        std::vector<double> starts;
        for (AudioClip* clip : clips)
            starts.push_back(clip->getVisibleStart());
        return starts;
    }

    JuceUndoManager& undo = *JuceUndoManager::getInstance();
};

TEST_F(TransitionDrop, ACrossfadeTakesItsDeckAndFadeFromTheTracksItOverlapsAndUndoesInOneStep)
{
    const double touch = 4 * second - 10; // the second track starts 10 samples before the first ends
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> spans; // seconds
        int droppedOn;                               // index of the clip
        double at;                                   // seconds
        std::vector<int> carriers;                   // indices of the clips that carry the twins
        int deck;
        std::pair<double, double> fade; // the fade-in level at the start and at the end
        std::vector<double> startsAfter; // samples
    };
    const std::vector<Case> cases{
        {"between two tracks, from the first track's deck 0", {{0, 4}, {3, 8}}, 0, 3.2, {0, 1}, 0, {0.0, 1.0},
         {0, 3 * second}},
        {"between two tracks, from the first track's deck 1", {{0, 2}, {2, 5}, {4.5, 8}}, 1, 4.55, {1, 2}, 1,
         {1.0, 0.0}, {0, 2 * second, 4.5 * second}},
        {"over one track: flat, on that track's deck", {{0, 4}, {6, 10}}, 1, 7.0, {1}, 1, {0.5, 0.5},
         {0, 6 * second}},
        {"tracks overlapping by less than an engine block: the later ones move left by 5 % of the second's length",
         {{0, 4}, {touch / second, 8}, {9, 10}},
         0,
         3.8,
         {0, 1},
         0,
         {0.0, 1.0},
         {0, touch - 0.05 * (8 * second - touch), 9 * second - 0.05 * (8 * second - touch)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto clips = showSpans(c.spans);
        const auto startsBefore = startsOf(clips);
        dropCrossfadeOn(*clips[static_cast<std::size_t>(c.droppedOn)], c.at);

        ASSERT_EQ(transitions().size(), 1u);
        TransitionAudioProcess& transition = *transitions()[0];
        EXPECT_NEAR(transition.getVisibleStart(), c.at * second, sequencer->getSamplesPerPixel());
        std::set<PositionedEvent*> carriers;
        for (int index : c.carriers)
            carriers.insert(clips[static_cast<std::size_t>(index)]);
        EXPECT_EQ(carriersOf(transition), carriers);
        auto* block = dynamic_cast<TransitionComponent*>(layout.findComponentForEvent(transition));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getDeck(), c.deck);
        ASSERT_EQ(transition.getNumPoints(), 2);
        EXPECT_DOUBLE_EQ(transition.getValueAt(0.0, false), c.fade.first);
        EXPECT_DOUBLE_EQ(transition.getValueAt(transition.getVisibleLength(), false), c.fade.second);
        EXPECT_TRUE(transition.getBeatMatch()) << "a dropped crossfade keeps a new one's beat matching";
        const auto startsAfter = startsOf(clips);
        ASSERT_EQ(startsAfter.size(), c.startsAfter.size());
        for (std::size_t i = 0; i < startsAfter.size(); ++i)
            EXPECT_NEAR(startsAfter[i], c.startsAfter[i], 1.0) << "clip " << i;

        ASSERT_TRUE(undo.undo());
        EXPECT_TRUE(transitions().empty());
        EXPECT_EQ(startsOf(clips), startsBefore);
        EXPECT_FALSE(undo.canUndo()) << "the drop is one step";
        ASSERT_TRUE(undo.redo());
        ASSERT_EQ(transitions().size(), 1u);
        EXPECT_EQ(carriersOf(*transitions()[0]), carriers);
        undo.clearUndoHistory();
    }
}

// The transition blocks on the tool lane of the clip's track block.
std::vector<TransitionComponent*> transitionBlocksOn(TrackComponent& track)
{
    std::vector<TransitionComponent*> blocks;
    for (juce::Component* child : track.getToolLane().getChildren())
        if (auto* block = dynamic_cast<TransitionComponent*>(child))
            blocks.push_back(block);
    return blocks;
}

TEST_F(TransitionDrop, APreviewShowsBothTwinsAndLeavingTheLaneTakesThemAwayWithNoUndoStep)
{
    const auto clips = showSpans({{0, 4}, {3, 8}});
    ChannelComponent& lane = blockOf(*clips[0]).getToolLane();
    const juce::DragAndDropTarget::SourceDetails details{"X-FADE", nullptr, {sequencer->lengthToPixels(3.2 * second), 10}};
    EXPECT_FALSE(layout.getLane(1)->isInterestedInDragSource(details)) << "lane 1 takes tracks only";
    lane.itemDragEnter(details);
    ASSERT_EQ(transitionBlocksOn(blockOf(*clips[0])).size(), 1u);
    ASSERT_EQ(transitionBlocksOn(blockOf(*clips[1])).size(), 1u);
    EXPECT_EQ(transitionBlocksOn(blockOf(*clips[1]))[0]->findTwinTransition(), transitionBlocksOn(blockOf(*clips[0]))[0]);
    EXPECT_TRUE(transitions().empty()) << "a preview is not in the mix yet";

    lane.itemDragExit(details);
    EXPECT_TRUE(transitionBlocksOn(blockOf(*clips[0])).empty());
    EXPECT_TRUE(transitionBlocksOn(blockOf(*clips[1])).empty());
    EXPECT_TRUE(transitions().empty());
    EXPECT_FALSE(undo.canUndo());
}
} // namespace transition_drop
