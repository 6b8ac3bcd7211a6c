/*
 * Owns the player sequencer and the track player that loads into it, and fills the panel with the
 * sequencer. The sequencer is registered with the holder before it is initialised, and teardown
 * runs the other way round.
 */
#include "libraryviews/panels/PlayerComponent.h"

#include "foundation/holders/VantrelleHolder.h"
#include "libraryviews/panels/MixPanelLayout.h"
#include "libraryviews/panels/SequencerSelection.h"
#include "mixeditor/sequencer/SequencerComponent.h"

namespace
{
const juce::Colour topBandColour(0xff0d0d0d);
constexpr int topBandHeight = 16;
} // namespace

PlayerComponent::PlayerComponent(std::unique_ptr<SequencerComponent> playerSequencer,
                                 std::unique_ptr<ITrackPlayer> trackPlayer)
    : sequencer(std::move(playerSequencer)), trackPlayer(std::move(trackPlayer))
{
    VantrelleHolder::getInstance()->setPlayerSequencerComponent(sequencer.get());
    sequencer->initialise(true);
    addAndMakeVisible(*sequencer);
}

PlayerComponent::~PlayerComponent()
{
    // The body destroys the sequencer itself, so member order alone would not make the track
    // player go first.
    trackPlayer.reset();
    // The audio thread reads the entry: it goes before the sequencer does.
    VantrelleHolder::getInstance()->setPlayerSequencerComponent(nullptr);
    removeChildComponent(sequencer.get());
    sequencer.reset();
}

void PlayerComponent::deleteSelected()
{
    deleteSelectionIfFocused(*sequencer);
}

// A yes without the focus can still be followed by a deleteSelected that does nothing.
bool PlayerComponent::canDeleteSelected()
{
    return hasSelection(*sequencer);
}

void PlayerComponent::resized()
{
    sequencer->setBounds(0, 0, getWidth() + 1, MixPanelLayout::sequencerHeight);
}

void PlayerComponent::paint(juce::Graphics& g)
{
    g.setColour(topBandColour);
    g.fillRect(0, 0, getWidth(), topBandHeight);
}
