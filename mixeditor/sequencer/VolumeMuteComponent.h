#pragma once

#include "audioengine/processes/VolumeAudioProcess.h"
#include "foundation/signals/ScopedConnection.h"
#include "mixeditor/sequencer/ParameterSliderWrapper.h"
#include "mixeditor/sequencer/ToggleButtonHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexolin::audioengine
{
class AudioManager;
}

// The strip at a sequencer's right edge: a vertical volume slider and a mute button bound to the
// volume process of the mix output, or of the player output. It reads the output's volume and mute
// from the settings when made and writes them back when destroyed ("Volume" and "Mute", or
// "PlayerVolume" and "PlayerMute"). The audio manager's parameters must outlive it. Message thread.
class VolumeMuteComponent : public juce::Component
{
public:
    using VolumeSlider = ParameterSliderWrapper<vexolin::audioengine::VolumeAudioProcess::VolumeParameter>;
    using MuteButton = ToggleButtonHandler<vexolin::audioengine::VolumeAudioProcess::SwitchParameter>;

    VolumeMuteComponent(vexolin::audioengine::AudioManager* audioManager, bool isPlayer);
    ~VolumeMuteComponent() override;

    // Adds delta to the volume's real value (dB).
    void adjustVolume(float delta);
    VolumeSlider& getSlider() { return volumeSlider; }
    MuteButton& getMuteButton() { return muteButton; }

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    // Unmuted the button shows "mute_on.png" and turns to "mute_off.png" under the mouse; muted the other way round.
    void updateMuteImages();

    const bool isPlayer;
    vexolin::audioengine::VolumeAudioProcess& output;
    VolumeSlider volumeSlider;
    MuteButton muteButton;
    lite::signals::ScopedConnection muteImagesConnection;
};
