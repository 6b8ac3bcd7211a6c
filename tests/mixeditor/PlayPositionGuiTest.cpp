// The play marker and the time bar in windows of the test's own process: the marker's line judged
// by a screenshot probe, and a double click on the time bar of the mix sequencer while a mix plays
// through ALSA's file device, judged by the play position and the play-position label.
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "tests/mixeditor/support/MixSequencerWindow.h"
#include "tests/mixeditor/support/PacedFifoReader.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace play_position_window
{
// The probe window has the mix sequencer's window's size.
constexpr int windowWidth = MixSequencerWindow::windowWidth;
constexpr int windowHeight = MixSequencerWindow::windowHeight;
constexpr int layoutWidth = windowWidth - SequencerComponent::volumeStripWidth;

// The red, green and blue of a screenshot pixel ("RRGGBB").
juce::Colour colourOf(const std::string& pixel)
{
    return juce::Colour(static_cast<juce::uint32>(0xff000000u | std::stoul(pixel, nullptr, 16)));
}

class PlayMarkerGui : public SequencerClips
{
protected:
    PlayMarkerGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Play marker probe", {100, 100, windowWidth, windowHeight}};
    std::unique_ptr<StreamSequencer> sequencer = std::make_unique<StreamSequencer>(manager, "Mixer/MixStream");
};

TEST_F(PlayMarkerGui, TheMarkerIsAWhiteAntialiasedLineAtThePlayPosition)
{
    const double samplesPerPixel = 100.0;
    sequencer->standIn->cachedLength = 10 * layoutWidth * samplesPerPixel;
    sequencer->setVisibleRange(0.0, layoutWidth * samplesPerPixel);
    const double x = 400.5; // the line covers one pixel wholly
    static_cast<ExtPositionAudioProcess*>(sequencer->getStreamProcess())->positionSignal.emit(x * samplesPerPixel);
    const auto id = window.show();
    const probe_window::Screenshot screen(id);

    for (const int y : {20, 120, 220})
    {
        juce::Colour brightest;
        for (int probeX = static_cast<int>(x) - 1; probeX <= static_cast<int>(x) + 1; ++probeX)
            if (const auto colour = colourOf(screen.at(probeX, y)); colour.getBrightness() > brightest.getBrightness())
                brightest = colour;
        for (const juce::uint8 channel : {brightest.getRed(), brightest.getGreen(), brightest.getBlue()})
            EXPECT_GE(channel, 255 - 30) << "y " << y << ": " << brightest.toDisplayString(false);
        // Anti-aliased and 1.3 pixels wide: a pixel two to the right is background, not line.
        EXPECT_LT(colourOf(screen.at(static_cast<int>(x) + 3, y)).getBrightness(), 0.5f) << "y " << y;
    }
}

class TimeBarSeekGui : public MixSequencerWindow
{
protected:
    PlayPositionLabel& label()
    {
        for (juce::Component* child : sequencer.getChildren())
            if (auto* layout = dynamic_cast<SequencerLayoutComponent*>(child))
                return *layout->getPlayPositionLabel();
        throw std::logic_error("the sequencer shows no layout");
    }
};

TEST_F(TimeBarSeekGui, ADoubleClickAtTwoThirdsOfTheTimeBarJumpsThereAndTheLabelShowsThatTime)
{
    ASSERT_TRUE(alsaPointed);
    // The null device would play the mix far faster than real time: the capture is read at the pace of play.
    PacedFifoReader pace(capture, 44100.0 * 2 * sizeof(float));
    ASSERT_TRUE(pace.isReading());
    sequencer.setDocument(toneMix({{0, 2, 440}, {598, 2, 440}}));
    sequencer.zoomToFit();
    const auto id = window.show();
    sequencer.setPlaying(true);
    output.start();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    ASSERT_TRUE(runMessagesUntil([&] { return sequencer.getStreamProcess()->getPosition() > 0.0; }, 5000));

    const int clickX = layoutWidth * 2 / 3;
    const double clicked = 600.0 * clickX / layoutWidth;
    const int timeBarY = windowHeight - SequencerLayoutComponent::timeBarHeight / 2;
    runTool("timeout", {"10", "xdotool", "mousemove", "--window", id, std::to_string(clickX), std::to_string(timeBarY),
                        "click", "--repeat", "2", "--delay", "80", "1"});
    const auto seconds = [&] { return sequencer.getStreamProcess()->getPosition() / second; };
    ASSERT_TRUE(runMessagesUntil([&] { return seconds() >= clicked - 1.0; }, 5000)) << seconds();
    EXPECT_NEAR(seconds(), clicked, 1.0);
    // "mm:ss" of the clicked position, give or take a second.
    const auto labelSeconds = [&] {
        const juce::String text = label().getText();
        return text.upToFirstOccurrenceOf(":", false, false).getIntValue() * 60
               + text.fromFirstOccurrenceOf(":", false, false).getIntValue();
    };
    EXPECT_TRUE(runMessagesUntil([&] { return std::abs(labelSeconds() - clicked) <= 1.0; }, 2000))
        << label().getText() << " for " << clicked << " s";
    output.stop(); // while the pipe is still read
}
} // namespace play_position_window
