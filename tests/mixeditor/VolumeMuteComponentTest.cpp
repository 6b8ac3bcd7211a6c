// The volume strip: the slider and mute button bound both ways to the output's volume process, and
// the settings that keep them, read back from the settings file by xmllint.
#include "foundation/files/ResourceFiles.h"
#include "foundation/settings/UserSettings.h"
#include "tests/mixeditor/support/SequencerFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

class VolumeMuteStrip : public ::testing::Test
{
protected:
    // Counts the change signals of a parameter.
    struct ChangeCounter
    {
        // The listener captures this, so the counter has to stay where it was built. Because
        // connection is declared after changes, the count is set before the first signal can
        // arrive and the connection ends before the count does.
        explicit ChangeCounter(vexolin::parameter::ParameterBase& parameter)
            : connection(parameter.addListener([this](vexolin::parameter::ParameterBase*) { ++changes; }))
        {
        }
        int changes = 0;
        lite::signals::ScopedConnection connection;
    };

    // Reads the file on disk, not the settings object in memory, so it sees only what has been
    // saved. An absent key gives an empty string, on which std::stod in the callers throws. The
    // trim drops the line break that xmllint prints.
    static std::string setting(const char* key)
    {
        const std::string value =
            runTool("xmllint", {"--xpath", std::string("string(/PROPERTIES/VALUE[@name='") + key + "']/@val)",
                                settings::userSettingsFile().getFullPathName().toStdString()});
        return juce::String(value).trim().toStdString();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    // Declared before the manager, whose device refers to it, so that it outlives the device.
    playback_test::StandInDevice::State deviceState;
    vexolin::audioengine::AudioManager manager{std::make_unique<playback_test::StandInDevice>(deviceState)};
};

// The expected values follow ((dB + 100) / 100) cubed, with the input clamped to the range first:
// -50 dB gives 0.5 cubed = 0.125, -90 dB gives 0.1 cubed = 0.001, and 6 dB clamps to 1.
TEST_F(VolumeMuteStrip, TheSliderShowsTheVolumeNormalisedWithClampAndSkew)
{
    VolumeMuteComponent strip(&manager, false);
    auto& slider = strip.getSlider();
    // The output volume runs from -100 to 0 dB with skew 3.
    for (const auto& [real, normalised] : {std::pair{-100.0, 0.0}, std::pair{0.0, 1.0}, std::pair{6.0, 1.0},
                                           std::pair{-150.0, 0.0}, std::pair{-50.0, 0.125}, std::pair{-90.0, 0.001}})
        EXPECT_NEAR(slider.normalise(real), normalised, 1e-12) << real;
    EXPECT_DOUBLE_EQ(static_cast<double>(slider.getProperties()["Zero"]), 1.0);
    EXPECT_EQ(slider.getMinimum(), 0.0);
    EXPECT_EQ(slider.getMaximum(), 1.0);
    slider.setFromRealValue(-50.0);
    EXPECT_DOUBLE_EQ(manager.mixVolume->volume.getNormalisedValue(), 0.125);
}

TEST_F(VolumeMuteStrip, TheSliderAndTheVolumeFollowEachOtherWithoutEchoes)
{
    VolumeMuteComponent strip(&manager, false);
    auto& volume = manager.mixVolume->volume;
    ChangeCounter counter(volume);

    // Setting the value it already has must not reach the parameter. The synchronous notification
    // lets the count be checked right after each call.
    strip.getSlider().setValue(strip.getSlider().getValue(), juce::sendNotificationSync);
    EXPECT_EQ(counter.changes, 0);
    strip.getSlider().setValue(0.5, juce::sendNotificationSync);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_DOUBLE_EQ(volume.getNormalisedValue(), 0.5);

    const float before = volume.getRealValue();
    // The step is in dB, not in slider units: 0.5 is about -20.6 dB, so the slider ends near
    // 0.395.
    strip.adjustVolume(-6.0f);
    EXPECT_EQ(counter.changes, 2);
    EXPECT_NEAR(volume.getRealValue(), before - 6.0f, 1e-4);
    EXPECT_DOUBLE_EQ(strip.getSlider().getValue(), volume.getNormalisedValue());

    // The button flips the mute; the mute set elsewhere turns the button.
    auto& mute = manager.mixVolume->mute;
    // triggerClick only posts a message, so the click takes effect once the dispatch loop runs.
    strip.getMuteButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(mute.getRealValue());
    mute.setRealValue(false);
    EXPECT_FALSE(strip.getMuteButton().getToggleState());
}

TEST_F(VolumeMuteStrip, AMuteKeptInTheSettingsStartsTheMixMutedWithTheMutedImage)
{
    // Has to be stored before the strip is built, which is when the strip takes it over.
    settings::getUserSettings().setValue("Mute", true);
    VolumeMuteComponent strip(&manager, false);
    EXPECT_TRUE(manager.mixVolume->mute.getRealValue());
    EXPECT_FALSE(manager.playerVolume->mute.getRealValue());
    EXPECT_TRUE(strip.getMuteButton().getToggleState());
    const auto image = [](const char* name) { return juce::ImageCache::getFromFile(juce::File(getResourceFile(name))); };
    // Two null images compare equal, so a file that failed to load would let the comparisons below
    // pass. They work at all because the image cache hands out the same pixel data for the same
    // file.
    ASSERT_TRUE(image("mute_off.png").isValid());
    EXPECT_TRUE(strip.getMuteButton().getNormalImage() == image("mute_off.png"));
    EXPECT_TRUE(strip.getMuteButton().getOverImage() == image("mute_on.png"));

    manager.mixVolume->mute.setRealValue(false);
    EXPECT_TRUE(strip.getMuteButton().getNormalImage() == image("mute_on.png"));
}

TEST_F(VolumeMuteStrip, DestroyedStripsAndSequencersKeepEachOutputApartInTheSettings)
{
    settings::getUserSettings().setValue("Volume", 0.0);
    settings::getUserSettings().setValue("PlayerVolume", 0.0);
    {
        // Both sequencers write the same "AutoScroll" and "VinylMode" keys. Locals are destroyed
        // in reverse order, so without the explicit reset the mix would go last and its own values
        // would replace the player's.
        auto mix = std::make_unique<StreamSequencer>(manager, "Mixer/MixStream", false);
        auto player = std::make_unique<StreamSequencer>(manager, "Mixer/PlayerStream", true);
        mix->adjustVolume(-6.0f);
        manager.mixVolume->mute.setRealValue(true);
        player->adjustVolume(-20.0f);
        player->setAutoScroll(false);
        player->getStreamProcess()->setVinylMode(false);
        mix.reset(); // the sequencer destroyed last decides "AutoScroll" and "VinylMode"
    }
    EXPECT_NEAR(std::stod(setting("Volume")), -6.0, 1e-4);
    EXPECT_EQ(setting("Mute"), "1");
    EXPECT_NEAR(std::stod(setting("PlayerVolume")), -20.0, 1e-4);
    EXPECT_EQ(setting("PlayerMute"), "0");
    EXPECT_EQ(setting("AutoScroll"), "0");
    EXPECT_EQ(setting("VinylMode"), "0");
}
