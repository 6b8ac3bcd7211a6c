/*
 * Turns button presses into calls on the sequencer and its stream, and the stream's mode signal
 * back into button states. A click on play or pause only asks the stream for a mode; the two
 * buttons swap when the signal reaches setPlayMode, which stores the mode and has applyPlayMode
 * run on the message thread. Cue is split: its press arrives in buttonStateChanged, its release in
 * buttonClicked. A derived bar supplies sequencer() and calls followPlayModeOf to have its buttons
 * follow the mode.
 */
#include "app/toolbars/ToolBarComponent.h"

#include "app/lookandfeel/ResourceImages.h"
#include "app/main/CommandTargets.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "mixmodel/editor/ISequencerComponent.h"

ToolBarComponent::ToolBarComponent() : playModeUpdater([this] { applyPlayMode(); })
{
    addTransportButton(backwardButton, "backward", {12, 0, 31, 30});
    addTransportButton(playButton, "play", {51, 0, 31, 30});
    // Pause has the same bounds as play, so only one of them may be visible; it starts hidden to
    // match the initial paused mode.
    addTransportButton(pauseButton, "pause", {51, 0, 31, 30});
    addTransportButton(forwardButton, "forward", {90, 0, 31, 30});
    addTransportButton(cueButton, "cue", {129, 0, 31, 30});
    pauseButton.setVisible(false);
}

void ToolBarComponent::addTransportButton(StateImageButton& button, const char* imageName,
                                          juce::Rectangle<int> bounds)
{
    const juce::String name(imageName);
    const auto idle = getResourceImage(name + "_button_idle.png");
    const auto pressed = getResourceImage(name + "_button_pressed.png");
    button.setImages(false, true, true, idle, 1.0f, {}, idle, 1.0f, {}, pressed, 1.0f, {});
    // The focused pane keeps the keyboard focus through a click on the transport.
    button.setWantsKeyboardFocus(false);
    button.setMouseClickGrabsKeyboardFocus(false);
    button.addListener(this);
    button.setBounds(bounds);
    addAndMakeVisible(button);
}

void ToolBarComponent::followPlayModeOf(ISequencerComponent* driven)
{
    // Only an ExtPositionAudioProcess has the signal used here. With another stream, or none, no
    // connection is made and the buttons keep their state.
    auto* process = driven != nullptr ? dynamic_cast<ExtPositionAudioProcess*>(driven->getStreamProcess()) : nullptr;
    if (process != nullptr)
        playModeConnection = process->playModeSignal.connect(
            [this](PositionAudioProcess::PlayMode mode) { setPlayMode(static_cast<int>(mode)); });
}

void ToolBarComponent::setPlayMode(int mode)
{
    // Stored before the trigger, so the update finds it. If 1 and then 0 arrive before the update
    // runs, it applies 0 and play shows.
    playMode = mode;
    playModeUpdater.triggerAsyncUpdate();
}

void ToolBarComponent::applyPlayMode()
{
    switch (playMode.load())
    {
    case playing:
        forwardButton.setEnabled(true);
        backwardButton.setEnabled(true);
        playButton.setVisible(false);
        playButton.setEnabled(false);
        pauseButton.setVisible(true);
        pauseButton.setEnabled(true);
        break;
    // Forward and backward keep the state they had; only the playing case touches them.
    case paused:
        playButton.setVisible(true);
        playButton.setEnabled(true);
        pauseButton.setVisible(false);
        pauseButton.setEnabled(false);
        break;
    default:
        break;
    }
}

PositionAudioProcess* ToolBarComponent::stream()
{
    auto* driven = sequencer();
    return driven != nullptr ? driven->getStreamProcess() : nullptr;
}

void ToolBarComponent::buttonClicked(juce::Button* button)
{
    // This return ends just the transport part: a derived bar that calls this method first still
    // goes on to its own skips.
    if (!sequencerHasClips(sequencer()))
        return;
    auto* process = stream();
    if (button == &playButton && process != nullptr)
        process->setPlayMode(PositionAudioProcess::Play);
    else if (button == &pauseButton && process != nullptr)
        process->setPlayMode(PositionAudioProcess::Stop);
    else if (button == &cueButton && sequencer() != nullptr)
        sequencer()->returnToCue();
}

void ToolBarComponent::buttonStateChanged(juce::Button* button)
{
    // JUCE reports hovering and releasing here too; isDown lets only the held-down state through
    // to the cue press.
    if (button != &cueButton || !cueButton.isDown() || sequencer() == nullptr)
        return;
    sequencer()->cue();
    cuePressed();
}

void ToolBarComponent::visibilityChanged()
{
    setEnabled(isVisible());
}
