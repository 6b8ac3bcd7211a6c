// A crossfade of a two-track mix in the channel layout of a sequencer window of the test's own
// process: the track drawn red under the transition block, and its fade node dragged with xdotool.
#include "mixeditor/envelopes/EnvelopeNode.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/TransitionComponent.h"
#include "mixeditor/timeline/TransitionEnvelopeComponent.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/LayoutSequencer.h"
#include "tests/mixeditor/support/PointerLocation.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/mixmodel/support/MixDocumentSample.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace transition_window
{
constexpr double second = 44100.0;
// The body of a track block (the black block colour's level-2 shade).
constexpr int bodyGrey = 170;
// Rows of a track block between its title band and the middle of the wave area, where the curves
// of the track's own editors do not run.
constexpr int probeRows[] = {45, 60, 75};

int channel(const std::string& hex, int index)
{
    return std::stoi(hex.substr(static_cast<std::size_t>(index) * 2, 2), nullptr, 16);
}

bool isRedTinted(const std::string& hex)
{
    return channel(hex, 0) >= channel(hex, 1) + 60 && channel(hex, 0) >= channel(hex, 2) + 60;
}

bool isBodyGrey(const std::string& hex)
{
    for (int index = 0; index < 3; ++index)
        if (std::abs(channel(hex, index) - bodyGrey) > 2)
            return false;
    return true;
}

// Clips over [0, 10 s) and [8 s, 18 s) with a crossfade over their overlap whose fade-in runs
// (0, 0), (half, 0.5), (end, 1), in a window showing 0 to 20 seconds.
class TransitionBlockGui : public SequencerClips
{
protected:
    TransitionBlockGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
        auto mix = std::make_unique<MixDocument>("");
        first = &addClip(*mix, 0, 10 * second, 1);
        addClip(*mix, 8 * second, 18 * second, 2);
        transition = &addTransition(*mix, 8 * second, 10 * second);
        transition->clearPoints();
        for (auto [position, value] : {std::pair{0.0, 0.0}, {second, 0.5}, {2 * second, 1.0}})
            transition->addPoint(position, value, false);
        sequencer->setDocument(std::move(mix));
        sequencer->setVisibleRange(0.0, 20 * second);
    }

    TransitionComponent& blockOnFirstTrack()
    {
        for (PositionedComponent* block : PositionedComponentContainer::getInstance()->getComponentsForEvent(transition))
            if (auto* found = dynamic_cast<TransitionComponent*>(block);
                found != nullptr && found->getContainingTrackComponent() != nullptr
                && found->getContainingTrackComponent()->getPositionedEvent() == first)
                return *found;
        throw std::runtime_error("no transition block on the first track");
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Transition probe", {100, 100, 815, 300}};
    std::unique_ptr<StreamSequencer> sequencer = makeMixLayoutSequencer(manager);
    AudioClip* first = nullptr;
    TransitionAudioProcess* transition = nullptr; // owned by the mix
};

TEST_F(TransitionBlockGui, TheTrackIsRedUnderTheCrossfadeAndADraggedFadeNodeLeavesThePointerOnTheLowerCurve)
{
    const auto id = window.show();
    TransitionComponent& block = blockOnFirstTrack();
    PositionedComponent& track = *block.getContainingTrackComponent();
    const int inside = window.getLocalPoint(&block, juce::Point<int>(block.getWidth() / 2, 0)).x;
    const int besides = window.getLocalPoint(&track, juce::Point<int>(block.getX() / 2, 0)).x;
    {
        const probe_window::Screenshot screen(id);
        int red = 0;
        for (const int row : probeRows)
        {
            const int y = window.getLocalPoint(&track, juce::Point<int>(0, row)).y;
            red += isRedTinted(screen.at(inside, y));
            EXPECT_TRUE(isBodyGrey(screen.at(besides, y))) << screen.at(besides, y) << " at row " << row;
        }
        EXPECT_GT(red, 0);
    }

    ChannelLayoutComponent& layout = layoutOf(*sequencer);
    layout.selectBlocks({&block});
    probe_window::letMessagesRun();
    EnvelopeComponent& fade = block.getEnvelopeEditor();
    ASSERT_TRUE(fade.isVisible());
    ASSERT_EQ(fade.getEnvelope(), transition->getFadeEnvelope(false)) << "the first track's deck 0 fades out";
    EnvelopeNode& middle = *fade.findNode(1);
    dragDownAndRelease(id, window.getLocalPoint(&middle, juce::Point<int>(4, 4)), 300);

    // Both fades cross at the middle node, so the press may take either curve's node: the one
    // dragged down is the lower one afterwards, and the pointer stays on it.
    Envelope* lower = nullptr;
    for (const bool fadeIn : {false, true})
    {
        Envelope& curve = *transition->getFadeEnvelope(fadeIn);
        double position = 0.0, value = 0.0;
        curve.getPoint(1, position, value);
        if (value < 0.5)
            lower = &curve;
    }
    ASSERT_NE(lower, nullptr) << "a node dragged down lowers its fade";
    expectPointerOnCurve(fade, *lower, 1);
    EXPECT_FALSE(layout.isEditInProgress());
}
} // namespace transition_window
