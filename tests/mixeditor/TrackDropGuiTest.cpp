// A library track dragged with the mouse (xdotool) from a source beside an empty mix view: entering
// the view asks the mix library for a new mix and shows a preview block, a release there leaves the
// track in the mix, and leaving the view without a drop deletes the new mix again.
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/MixSequencerComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixeditor/support/ToneTrackMix.h"
#include "tests/support/LibraryViewMocks.h"
#include "tests/support/WindowTestProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace track_drop
{
using testing::ElementsAre;
using testing::Return;

// Starts a drag of its description when the mouse is dragged over it.
class DragSource : public juce::Component
{
public:
    juce::String description;

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgreen); }
    void mouseDrag(const juce::MouseEvent&) override
    {
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
            container != nullptr && !container->isDragAndDropActive())
            container->startDragging(description, this);
    }
};

class DragArea : public juce::Component, public juce::DragAndDropContainer
{
};

class TrackDropGui : public WithToneTracks<SequencerClips>
{
protected:
    static constexpr int sourceWidth = 100;
    static constexpr juce::int64 newMixId = 7;
    // The longest wait for the window to act on the mouse.
    static constexpr int messageWaitMs = 10000;

    TrackDropGui()
    {
        ON_CALL(library, getLibraryComponent).WillByDefault(Return(&frame));
        ON_CALL(frame.mixes, getCurrentMixId).WillByDefault([this] { return currentMix; });
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(&library);
        VantrelleHolder::getInstance()->setMixSequencerComponent(static_cast<SequencerComponent*>(&sequencer));

        sequencer.initialise(false);
        sequencer.setDocument(std::make_unique<MixDocument>(""));
        window.addAndMakeVisible(area);
        area.setBounds(window.getLocalBounds());
        area.addAndMakeVisible(source);
        source.setBounds(0, 0, sourceWidth, area.getHeight());
        area.addAndMakeVisible(sequencer);
        sequencer.setBounds(area.getLocalBounds().withTrimmedLeft(sourceWidth));
        source.description = trackDescription(trackId);
    }
    ~TrackDropGui() override
    {
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
        VantrelleHolder::getInstance()->setComputerLibraryHolderComponent(nullptr);
    }

    ChannelLayoutComponent& layout() { return dynamic_cast<ChannelLayoutComponent&>(*sequencer.getChannelLayout()); }

    int trackBlockCount()
    {
        std::vector<IPositionedComponent*> blocks;
        layout().collectComponents(1, IPositionedComponent::trackItem, blocks);
        return static_cast<int>(blocks.size());
    }

    // Presses on the source and drags into the middle of the mix view's track lane, each step once the
    // window has seen the one before: the drag has started, then the lane shows its preview (a loaded
    // machine delivers the mouse late, and a drag that starts late misses the moves sent before).
    void dragIntoTheLane()
    {
        const auto lane = window.getLocalPoint(layout().getLane(1), layout().getLane(1)->getLocalBounds().getCentre());
        xtools::mouseMove(windowId, sourceWidth / 2, lane.y);
        xtools::buttonDown();
        for (const int x : {sourceWidth / 2 + 10, sourceWidth / 2 + 30})
            xtools::mouseMove(windowId, x, lane.y);
        ASSERT_TRUE(runMessagesUntil([this] { return area.isDragAndDropActive(); }, messageWaitMs)) << "no drag began";
        xtools::mouseMove(windowId, lane.x - 20, lane.y);
        xtools::mouseMove(windowId, lane.x, lane.y);
        runMessagesUntil([this] { return trackBlockCount() == 1; }, messageWaitMs);
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Track drop", {100, 100, 900, 300}};
    testing::NiceMock<MockComputerLibraryHolderComponent> library;
    MockLibraryComponent frame;
    juce::int64 currentMix = -1;
    const juce::int64 trackId = toneTrack(3);
    DragArea area;
    DragSource source;
    MixSequencerComponent sequencer{&manager};
    const std::string windowId = window.show();
};

TEST_F(TrackDropGui, ATrackDroppedOnAnEmptyMixViewMakesANewMixHoldingIt)
{
    EXPECT_CALL(frame.mixes, createNewMix()).WillOnce([this] {
        currentMix = newMixId;
        return true;
    });
    EXPECT_CALL(frame.mixes, deleteMixes).Times(0);

    dragIntoTheLane();
    EXPECT_EQ(trackBlockCount(), 1) << "the preview under the mouse";
    EXPECT_EQ(layout().getNumClips(), 0) << "not in the mix before the drop";

    xtools::buttonUp();
    runMessagesUntil([this] { return layout().getNumClips() == 1; }, messageWaitMs);
    EXPECT_EQ(trackBlockCount(), 1);
    ASSERT_EQ(layout().getNumClips(), 1);
    EXPECT_NE(layout().findClipByTrackId(trackId), nullptr);
}

TEST_F(TrackDropGui, ADragThatLeavesTheMixViewDeletesTheMixItMade)
{
    EXPECT_CALL(frame.mixes, createNewMix()).WillOnce([this] {
        currentMix = newMixId;
        return true;
    });
    EXPECT_CALL(frame.mixes, deleteMixes(ElementsAre(newMixId))).Times(1);

    dragIntoTheLane();
    ASSERT_EQ(trackBlockCount(), 1);
    xtools::mouseMove(windowId, sourceWidth / 2, 20);
    runMessagesUntil([this] { return trackBlockCount() == 0; }, messageWaitMs);
    xtools::buttonUp();
    runMessagesUntil([this] { return !area.isDragAndDropActive(); }, messageWaitMs);
    EXPECT_EQ(trackBlockCount(), 0);
    EXPECT_EQ(layout().getNumClips(), 0);
}
} // namespace track_drop
