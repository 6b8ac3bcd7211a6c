// Transition blocks in a real mix layout: the twins in the two track blocks of a crossfade, their
// fade editors, their menu and the anchor that keeps a crossfade over the same source audio.
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/tools/ReversalAudioProcess.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "tests/audioengine/playback/PlaybackFixtures.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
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

TEST_F(TransitionBlocks, TheWaveUnderACrossfadeIsDrawnInRed)
{
    TransitionAudioProcess& transition = installCrossfade();
    TransitionComponent& block = blockInTrackOf(transition, *first);
    ASSERT_GT(block.getWidth(), 4);
    const juce::Image image = block.createComponentSnapshot(block.getLocalBounds(), false);
    int red = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = PositionedComponent::headerHeight; y < image.getHeight(); ++y)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            red += pixel.getRed() >= pixel.getGreen() + 60 && pixel.getRed() >= pixel.getBlue() + 60;
        }
    EXPECT_GT(red, 0);
}
} // namespace transition_block
