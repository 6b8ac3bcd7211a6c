#pragma once

#include "app/widgets/StateImageButton.h"
#include "foundation/async/AsyncUpdaterHandler.h"
#include "foundation/signals/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class ISequencerComponent;
class PositionAudioProcess;

// A transport tool bar over one sequencer: backward, play or pause (one at a time), forward and cue,
// following the play mode of the sequencer's stream. The play-mode signal may fire on the audio
// thread: the bar keeps the mode and applies it to its buttons on the message thread. Showing the
// bar enables it and hiding it disables it. Buttons otherwise on the message thread only.
class ToolBarComponent : public juce::Component, public juce::Button::Listener
{
public:
    enum PlayMode
    {
        paused = 0,
        playing = 1,
    };

    ToolBarComponent();

    // Keeps the mode and applies it soon on the message thread; any thread.
    virtual void setPlayMode(int mode);
    // The sequencer this bar drives, or null while it has none.
    virtual ISequencerComponent* sequencer() = 0;

    // Play, pause and cue release act on the sequencer and its stream, only while its lanes hold a clip.
    void buttonClicked(juce::Button* button) override;
    // A press of cue is the cue press.
    void buttonStateChanged(juce::Button* button) override;
    void visibilityChanged() override;

protected:
    // Mode 1 shows pause and enables forward and backward, 0 shows play; other modes change nothing.
    virtual void applyPlayMode();
    // Follows the play-mode signal of the sequencer's stream, when it reports one.
    void followPlayModeOf(ISequencerComponent* driven);
    PositionAudioProcess* stream();
    // Called after a cue press; the player repaints its track source.
    virtual void cuePressed() {}

    StateImageButton playButton{"PlayButton"}, pauseButton{"PauseButton"}, cueButton{"QueButton"},
        forwardButton{"ForwardButton"}, backwardButton{"BackwardButton"};

private:
    void addTransportButton(StateImageButton& button, const char* imageName, juce::Rectangle<int> bounds);

    std::atomic<int> playMode{paused};
    AsyncUpdaterHandler playModeUpdater;
    // After the updater: the stream, which may report from the audio thread, lets go first.
    lite::signals::ScopedConnection playModeConnection;
};
