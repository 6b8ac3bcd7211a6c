// Transition blocks in a real mix layout: the twins in the two track blocks of a crossfade, their
// fade editors, their menu and the anchor that keeps a crossfade over the same source audio.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/EnvelopeEditorFixture.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace transition_block
{
// Two clips, [0, 441000) and [400000, 900000), joined by a crossfade over their overlap.
class TransitionBlocks : public ::testing::Test
{
protected:
    TransitionBlocks()
    {
        sequencer->setSize(1000 + SequencerComponent::volumeStripWidth, 300);
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(sequencer.get());
    }
    ~TransitionBlocks() override
    {
        if (auto* holder = VantrelleHolder::getInstance())
            holder->setMixSequencerComponent(nullptr);
    }

    // Shows the two clips with a crossfade over [start, end); returns the crossfade.
    TransitionAudioProcess& installCrossfade(double start = 400000, double end = 441000,
                                             const std::function<void(MixDocument&)>& furnish = {})
    {
        auto mix = std::make_unique<MixDocument>("");
        first = &addClip(*mix, 0, 441000, 1);
        second = &addClip(*mix, 400000, 900000, 2);
        TransitionAudioProcess& transition = addTransition(*mix, start, end);
        transition.setCrossfadeType(1);
        if (furnish)
            furnish(*mix);
        sequencer->setDocument(std::move(mix));
        JuceUndoManager::getInstance()->clearUndoHistory();
        return transition;
    }

    static std::vector<TransitionComponent*> blocksOf(TransitionAudioProcess& transition)
    {
        std::vector<TransitionComponent*> blocks;
        for (auto* block : PositionedComponentContainer::getInstance()->getComponentsForEvent(&transition))
            blocks.push_back(dynamic_cast<TransitionComponent*>(block));
        return blocks;
    }

    static TransitionComponent& blockInTrackOf(TransitionAudioProcess& transition, AudioClip& clip)
    {
        for (TransitionComponent* block : blocksOf(transition))
            if (block->getContainingTrackComponent()->getPositionedEvent() == &clip)
                return *block;
        throw std::runtime_error("no transition block in the clip's track block");
    }

    juce::ScopedJuceInitialiser_GUI gui;
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    ChannelLayoutComponent& layout = layoutOf(*sequencer);
    AudioClip* first = nullptr;
    AudioClip* second = nullptr;
    JuceUndoManager& undo = *JuceUndoManager::getInstance();
};

TEST_F(TransitionBlocks, TwinsSitInBothTracksAndEachEditsItsOwnDecksFade)
{
    TransitionAudioProcess& transition = installCrossfade();
    const auto blocks = blocksOf(transition);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_NE(blocks[0], nullptr);
    ASSERT_NE(blocks[1], nullptr);
    EXPECT_EQ(blocks[0]->findTwinTransition(), blocks[1]);
    EXPECT_EQ(findTransitionComponent(blocks[1]), blocks[0]);
    EXPECT_EQ(blocks[0]->getDeck(), blocks[1]->getDeck());
    TransitionComponent& onFirst = blockInTrackOf(transition, *first);
    TransitionComponent& onSecond = blockInTrackOf(transition, *second);
    EXPECT_EQ(onFirst.getEnvelopeEditor().getEnvelope(), transition.getFadeEnvelope(first->getChannel() != 0));
    EXPECT_EQ(onSecond.getEnvelopeEditor().getEnvelope(), transition.getFadeEnvelope(second->getChannel() != 0));
    EXPECT_NE(onFirst.getEnvelopeEditor().getEnvelope(), onSecond.getEnvelopeEditor().getEnvelope());
    EXPECT_EQ(onFirst.getEnvelopeEditor().getRangeEnd(), transition.getVisibleLength());
}

TEST_F(TransitionBlocks, SelectingOneTwinSelectsBothAndShowsBothFadeEditorsWhileSelected)
{
    const auto blocks = blocksOf(installCrossfade());
    // The layout broadcasts its selection asynchronously.
    const auto selectAndWait = [&](const std::vector<PositionedComponent*>& chosen, bool selected) {
        layout.selectBlocks(chosen);
        runMessagesUntil([&] { return blocks.front()->isSelected() == selected; }, 2000);
    };
    for (TransitionComponent* chosen : blocks)
    {
        selectAndWait({chosen}, true);
        for (TransitionComponent* block : blocks)
        {
            EXPECT_TRUE(block->isSelected());
            EXPECT_TRUE(block->getEnvelopeEditor().isVisible());
        }
        selectAndWait({}, false);
        for (TransitionComponent* block : blocks)
        {
            EXPECT_FALSE(block->isSelected());
            EXPECT_FALSE(block->getEnvelopeEditor().isVisible());
        }
    }
}

TEST_F(TransitionBlocks, AShortCrossfadeStaysThreePixelsWide)
{
    for (TransitionComponent* block : blocksOf(installCrossfade(400000, 400010)))
        EXPECT_EQ(block->getWidth(), 3);
}

TEST_F(TransitionBlocks, ANewTransitionIsAMinuteLong)
{
    auto block = createTransition(&layout);
    std::unique_ptr<TransitionAudioProcess> owned(&block->getTransition());
    block.reset();
    EXPECT_DOUBLE_EQ(owned->getVisibleLength(), 60.0 * vexolin::audioengine::getEngineSampleRate());
    EXPECT_NE(owned->getFadeEnvelope(true), nullptr);
    EXPECT_TRUE(owned->getBeatMatch());
}

TEST_F(TransitionBlocks, TheCrossfadeTypeChangesAsOneUndoStepAndTheSameTypeRecordsNone)
{
    TransitionAudioProcess& transition = installCrossfade();
    TransitionComponent& block = *blocksOf(transition).front();
    block.handlePopupMenuResult(TransitionComponent::fullMidItem);
    EXPECT_FALSE(undo.canUndo());
    block.handlePopupMenuResult(TransitionComponent::fullThreeQuartersItem);
    EXPECT_EQ(transition.getCrossfadeType(), 3);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(transition.getCrossfadeType(), 1);
    EXPECT_FALSE(undo.canUndo());
}

// Undoing an edit of a crossfade changes nothing the layout announces: no layoutChanged.
TEST_F(TransitionBlocks, AnUndoneCrossfadeEditAnnouncesNoLayoutChange)
{
    TransitionAudioProcess& transition = installCrossfade();
    blocksOf(transition).front()->handlePopupMenuResult(TransitionComponent::fullThreeQuartersItem);
    LayoutSignalRecorder signals(layout);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(transition.getCrossfadeType(), 1);
    EXPECT_EQ(std::count(signals.lines.begin(), signals.lines.end(), "layoutChanged"), 0);
}

TEST_F(TransitionBlocks, PushToBackIsOfferedOnlyWhereAToolOverlapsTheCrossfade)
{
    TransitionAudioProcess& transition = installCrossfade(400000, 441000, [this](MixDocument&) {
        auto* reversal = new ReversalAudioProcess();
        reversal->setEnd(430000);
        reversal->setStart(410000, false, true, false);
        second->addProcess(reversal);
    });
    for (auto [clip, offered] : {std::pair{first, false}, std::pair{second, true}})
    {
        juce::PopupMenu menu;
        blockInTrackOf(transition, *clip).fillPopupMenu(menu);
        bool found = false;
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().itemID == TransitionComponent::pushToBackItem)
            {
                found = true;
                EXPECT_EQ(item.getItem().isEnabled, offered);
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(TransitionBlocks, AfterATempoChangeTheAnchorPutsTheCrossfadeBackOverTheSameAudioAsOneUndoStep)
{
    TransitionAudioProcess& transition = installCrossfade();
    TransitionComponent& block = blockInTrackOf(transition, *first);
    block.storeAnchorPosition();
    first->setSpeedMap({{0, 2.0f, 1}}); // the source now plays twice as fast
    block.applyAnchorPosition();
    EXPECT_NEAR(transition.getVisibleStart(), 200000, 1.0);
    ASSERT_TRUE(undo.undo());
    EXPECT_NEAR(transition.getVisibleStart(), 400000, 1.0);
    EXPECT_FALSE(undo.canUndo());
}

// A press on the fade line that moves it a little and is let go at once, long before the press
// settles, is still a whole edit: the layout scrolls again and the change is one undo step.
TEST_F(TransitionBlocks, AQuickPressOnTheFadeEndsItsEditAndLetsTheLayoutScrollAgain)
{
    TransitionAudioProcess& transition = installCrossfade();
    transition.clearPoints();
    transition.addPoint(0, 0.2, false);
    transition.addPoint(transition.getVisibleLength(), 0.8, false);
    EnvelopeComponent& fade = blockInTrackOf(transition, *first).getEnvelopeEditor();
    ASSERT_NE(fade.getEnvelope(), nullptr);
    fade.resized(); // nodes for the new points
    ASSERT_TRUE(fade.getMapping().isUsable());
    const std::vector<double> before = valuesOf(*fade.getEnvelope());
    const juce::Point<int> at{fade.getWidth() / 2, fade.getHeight() / 2};
    const juce::Point<int> movedTo = at + juce::Point<int>(1, -5);
    fade.mouseDown(leftMouseEvent(fade, at, at));
    EXPECT_TRUE(layout.isEditInProgress());
    fade.mouseDrag(leftMouseEvent(fade, at, movedTo));
    fade.mouseUp(leftMouseEvent(fade, at, movedTo));
    EXPECT_FALSE(layout.isEditInProgress());
    EXPECT_FALSE(fade.isEditing());
    EXPECT_NE(valuesOf(*fade.getEnvelope()), before);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(valuesOf(*fade.getEnvelope()), before);
    EXPECT_FALSE(undo.canUndo());
}

// A crossfade moved onto the next pair of clips, and that move undone: the twins follow the crossfade
// back onto the two track blocks it overlaps again.
TEST_F(TransitionBlocks, AnUndoneMovePutsTheTwinsBackOnTheTracksTheCrossfadeOverlaps)
{
    AudioClip* third = nullptr;
    TransitionAudioProcess& transition =
        installCrossfade(400000, 441000, [&](MixDocument& mix) { third = &addClip(mix, 850000, 1300000, 3); });
    const auto carriers = [&] {
        std::set<PositionedEvent*> clips;
        for (TransitionComponent* block : blocksOf(transition))
        {
            PositionedComponent* track = block->getContainingTrackComponent();
            clips.insert(track != nullptr ? track->getPositionedEvent() : nullptr);
        }
        return clips;
    };
    ASSERT_EQ(carriers(), (std::set<PositionedEvent*>{first, second}));
    TransitionComponent& block = blockInTrackOf(transition, *first);
    block.beginEditAction(false);
    transition.setStart(860000, false, false, true);
    block.beginEditAction(true);
    undo.beginNewTransaction({});
    ASSERT_EQ(carriers(), (std::set<PositionedEvent*>{second, third}));
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(transition.getVisibleStart(), 400000);
    EXPECT_EQ(carriers(), (std::set<PositionedEvent*>{first, second}));
}

// The gain that each deck of the transition plays at the mix position, once the level has settled
// (the level moves towards a new value by a limited slope), with 1.0 fed to both decks.
std::pair<float, float> settledDeckGainsAt(TransitionAudioProcess& transition, double position)
{
    vexolin::audioengine::AudioProcessBuffer decks[2]{{2, 64}, {2, 64}};
    vexolin::audioengine::AudioProcessBuffer* buffers[2] = {&decks[0], &decks[1]};
    for (int block = 0; block < 400; ++block)
    {
        for (auto& deck : decks)
        {
            for (int c = 0; c < 2; ++c)
                std::fill_n(deck.channels[c], 64, 1.0f);
            deck.validLength = 64;
            deck.silent = false;
            deck.position = position;
        }
        transition.render(2, buffers, buffers, nullptr, nullptr);
    }
    return {decks[0].channels[0][63], decks[1].channels[0][63]};
}

// The value that the editor's line shows at the pixel column: the middle of the drawn rows.
double drawnValueAt(EnvelopeComponent& editor, int x)
{
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(image);
    editor.paint(g);
    double rows = 0.0;
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt(x, y).getAlpha() > 128)
        {
            rows += y;
            ++count;
        }
    return count > 0 ? 1.0 - rows / count / (editor.getHeight() - 1) : -1.0;
}

// With its start edge dragged inward the crossfade plays its fade over what is left of it; the fade
// editor, as wide as that part, shows at each pixel the level that plays at that mix position.
TEST_F(TransitionBlocks, ATrimmedCrossfadesDrawnFadeIsTheFadeThatPlaysUnderIt)
{
    TransitionAudioProcess& transition = installCrossfade();
    transition.setCrossfadeType(2); // a deck's gain is its level
    // Flat over the first quarter and inside 0.2 .. 0.8: the line runs through the node centres,
    // which sit pixels away from their points at the editor's edges.
    const double length = transition.getVisibleLength();
    transition.clearPoints();
    for (auto [position, value] : {std::pair{0.0, 0.2}, {length / 4, 0.2}, {length, 0.8}})
        transition.addPoint(position, value, false);
    transition.setStart(410000, true, false, true);
    ASSERT_NEAR(transition.getLeftOffset(), 10000, 1.0);
    TransitionComponent& block = blockInTrackOf(transition, *first);
    block.updateBounds();
    EnvelopeComponent& fade = block.getEnvelopeEditor();
    ASSERT_GT(fade.getWidth(), 20);
    ASSERT_GT(fade.getHeight(), 20);
    fade.resized(); // nodes for the new points
    const int deck = fade.getEnvelope() == transition.getFadeEnvelope(true) ? 1 : 0;
    auto* converter = block.findParentComponentOfClass<ScreenPositionConverter>();
    ASSERT_NE(converter, nullptr);
    for (int x : {fade.getWidth() / 5, fade.getWidth() / 2, fade.getWidth() * 3 / 4})
    {
        // The mix position under the pixel column, as the layout places the block.
        const double position = transition.getVisibleStart() + converter->pixelsToLength(x);
        const auto gains = settledDeckGainsAt(transition, position);
        const double played = deck == 0 ? gains.first : gains.second;
        EXPECT_NEAR(drawnValueAt(fade, x), played, 0.03) << "at pixel " << x << " of " << fade.getWidth() << " x "
                                                          << fade.getHeight();
    }
}

// Counts the repaints asked of the component it is the cached image of.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}
    int count = 0;
};

// Pixels with red at least 60 above green and blue, in the area of the image.
int countRedTinted(const juce::Image& image, juce::Rectangle<int> area)
{
    int red = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            red += pixel.getRed() >= pixel.getGreen() + 60 && pixel.getRed() >= pixel.getBlue() + 60;
        }
    return red;
}

TEST_F(TransitionBlocks, TheWaveUnderACrossfadeIsDrawnInRedAndBesideItInTheTracksOwnColours)
{
    TransitionAudioProcess& transition = installCrossfade();
    TransitionComponent& block = blockInTrackOf(transition, *first);
    ASSERT_GT(block.getWidth(), 4);
    PositionedComponent& track = *block.getContainingTrackComponent();
    const juce::Image image = track.createComponentSnapshot(track.getLocalBounds(), false);
    const auto body = track.getLocalArea(&block, block.getLocalBounds().withTrimmedTop(PositionedComponent::headerHeight));
    ASSERT_GT(body.getX(), 10);
    EXPECT_GT(countRedTinted(image, body), 0);
    EXPECT_EQ(countRedTinted(image, body.withX(0).withWidth(body.getX() - 1)), 0);

    // Drawing the crossfade asks for no repaint of the track under it: that would draw the
    // crossfade again, for ever.
    auto* repaints = new RepaintCounter; // owned by the track
    track.setCachedComponentImage(repaints);
    repaints->count = 0; // the one that setting it asks for
    block.createComponentSnapshot(block.getLocalBounds(), false);
    EXPECT_EQ(repaints->count, 0);
    track.setCachedComponentImage(nullptr);
}
} // namespace transition_block
