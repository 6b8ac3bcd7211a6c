/*
 * Ties a slider and a mute button to one output's parameters and carries both values over between
 * runs through the settings. The isPlayer flag picks the output and the setting keys together, so
 * the mix and the player keep separate values. The parameters hold the state; the controls and the
 * mute images follow them.
 */
#include "mixeditor/sequencer/VolumeMuteComponent.h"

#include "audioengine/playback/AudioManager.h"
#include "foundation/files/ResourceFiles.h"
#include "foundation/settings/SettingsKeys.h"
#include "foundation/settings/UserSettings.h"

namespace
{
constexpr juce::uint32 stripFill = 0xff333333;
constexpr juce::uint32 stripEdge = 0xff262626;

const char* volumeKey(bool isPlayer)
{
    return isPlayer ? settings::keys::playerVolume : settings::keys::volume;
}

const char* muteKey(bool isPlayer)
{
    return isPlayer ? settings::keys::playerMute : settings::keys::mute;
}

juce::Image resourceImage(const char* name)
{
    // The image cache spares a reload from disk when the mute state flips back and forth.
    return juce::ImageCache::getFromFile(juce::File(getResourceFile(name)));
}

vexolin::audioengine::VolumeAudioProcess& outputOf(vexolin::audioengine::AudioManager* audioManager, bool isPlayer)
{
    return *(isPlayer ? audioManager->playerVolume : audioManager->mixVolume);
}
} // namespace

VolumeMuteComponent::VolumeMuteComponent(vexolin::audioengine::AudioManager* audioManager, bool isPlayer)
    : isPlayer(isPlayer),
      output(outputOf(audioManager, isPlayer)),
      volumeSlider(&output.volume),
      muteButton(&output.mute, {})
{
    volumeSlider.setSliderStyle(juce::Slider::LinearVertical);
    volumeSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible(volumeSlider);
    addAndMakeVisible(muteButton);
    // The connection is the last member, so it is destroyed before the button that this callback
    // updates.
    muteImagesConnection = output.mute.addListener([this](vexolin::parameter::ParameterBase*) { updateMuteImages(); });
    juce::PropertiesFile& stored = settings::getUserSettings();
    // With nothing stored yet, the volume starts at 1.0 and the output unmuted.
    output.volume.setRealValue(static_cast<float>(stored.getDoubleValue(volumeKey(isPlayer), 1.0)));
    output.mute.setRealValue(stored.getBoolValue(muteKey(isPlayer), false));
    // Gives the button its images even if loading the setting left the mute value as it was.
    updateMuteImages();
}

VolumeMuteComponent::~VolumeMuteComponent()
{
    // The settings are written only here, so changes made while the strip exists reach them when
    // it is destroyed.
    juce::PropertiesFile& stored = settings::getUserSettings();
    stored.setValue(volumeKey(isPlayer), static_cast<double>(output.volume.getRealValue()));
    stored.setValue(muteKey(isPlayer), output.mute.getRealValue());
}

void VolumeMuteComponent::adjustVolume(float delta)
{
    output.volume.setRealValue(output.volume.getRealValue() + delta);
    repaint();
}

void VolumeMuteComponent::resized()
{
    muteButton.setBounds(1, 3, 17, 17);
    // The slider ends 6 pixels above the bottom: at a height of 300 it runs from 17 to 294.
    volumeSlider.setBounds(0, 17, getWidth(), getHeight() - 23);
    updateMuteImages();
}

void VolumeMuteComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(stripFill));
    const float half = static_cast<float>(getWidth()) / 2.0f;
    // The left half stays flat and only the right half darkens towards the edge.
    g.setGradientFill(juce::ColourGradient(juce::Colour(stripFill), half, 0.0f, juce::Colour(stripEdge),
                                           static_cast<float>(getWidth()), 0.0f, false));
    g.fillRect(juce::Rectangle<float>(half, 0.0f, half, static_cast<float>(getHeight())));
    g.setColour(juce::Colours::black);
    g.drawVerticalLine(0, 0.0f, static_cast<float>(getHeight()));
}

void VolumeMuteComponent::updateMuteImages()
{
    const bool muted = output.mute.getRealValue();
    const juce::Image normal = resourceImage(muted ? "mute_off.png" : "mute_on.png");
    const juce::Image hovered = resourceImage(muted ? "mute_on.png" : "mute_off.png");
    // The first false keeps the bounds set in resized(). Hovering and pressing share one image,
    // the one the button shows at rest after a click.
    muteButton.setImages(false, true, true, normal, 1.0f, {}, hovered, 1.0f, {}, hovered, 1.0f, {});
}
