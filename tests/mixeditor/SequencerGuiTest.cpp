// A sequencer in a window of the test's own process: its volume strip judged by screenshot probes,
// and a mix played through the audio output into ALSA's file device, muted by a click on the strip.
#include "foundation/holders/VantrelleHolder.h"
#include "tests/app/ProbeWindow.h"
#include "tests/mixeditor/support/SequencerClips.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sequencer_window
{
// Shows a sequencer in a window 800 pixels wide and judges it from outside: by screen pixels in
// one fixture, by the bytes that reach a capture file in the other. The second fixture also
// registers its sequencer with the holder and starts a real output, so its teardown has to stop
// the output before anything else goes. In its test, playback, the click and the file's growth are
// tied together by a wait that keeps the message loop running.
constexpr int windowWidth = 800;
constexpr int stripX = windowWidth - SequencerComponent::volumeStripWidth;

class SequencerGui : public SequencerClips
{
protected:
    SequencerGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
    }

    static void expectPixel(const std::string& pixel, juce::uint32 argb)
    {
        EXPECT_EQ(pixel, probe_window::hexOf(argb));
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Sequencer probe", {100, 100, windowWidth, 300}};
    // Declared after the window, so it is destroyed first and, as JUCE components do, takes itself
    // out of a parent that still exists.
    std::unique_ptr<StreamSequencer> sequencer = std::make_unique<StreamSequencer>(manager, "Mixer/MixStream");
};

TEST_F(SequencerGui, TheVolumeStripShowsItsEdgeLineAndFillBelowTheSlider)
{
    const auto id = window.show();
    const probe_window::Screenshot screen(id);
    // The strip spans y -1 .. 260; its bottom 6 rows lie below the slider.
    for (const int y : {256, 258, 260})
    {
        // The strip's first column is the black edge line; three pixels further in, the grey fill
        // has begun.
        expectPixel(screen.at(stripX, y), 0xff000000);
        expectPixel(screen.at(stripX + 3, y), 0xff333333);
    }
}

// The same window over an audio manager that plays through PortAudio into ALSA's file device.
class SequencerOutputGui : public SequencerClips
{
protected:
    SequencerOutputGui()
    {
        window.addAndMakeVisible(*sequencer);
        sequencer->setBounds(window.getLocalBounds());
        VantrelleHolder::getInstance()->setMixSequencerComponent(sequencer.get());
    }
    ~SequencerOutputGui() override
    {
        output.stop(); // before the sequencer leaves the engine
        // The holder was given a bare pointer, and the sequencer member dies right after this
        // body.
        VantrelleHolder::getInstance()->setMixSequencerComponent(nullptr);
    }

    WindowTestProcess process;
    probe_window::DefaultLook look;
    probe_window::ProbeWindow window{"Sequencer output", {100, 100, windowWidth, 300}};
    RecordingMessageBoxes boxes;
    const juce::File capture = homeFile("capture.raw");
    // Members are built in declaration order, so ALSA points at the capture file before the audio
    // manager below is constructed.
    const bool alsaPointed = pointAlsaAt(capture);
    vexolin::audioengine::AudioManager output;
    std::unique_ptr<StreamSequencer> sequencer = std::make_unique<StreamSequencer>(output, "Mixer/MixStream");
};

TEST_F(SequencerOutputGui, AOneKilohertzClipPlaysThroughTheOutputUntilTheMuteButtonIsClicked)
{
    ASSERT_TRUE(alsaPointed);
    sequencer->setDocument(mixOf({{soxFile("tone.wav", 44100, {"10", "sine", "1000", "vol", "0.5"}), 0}}));
    const auto id = window.show();

    sequencer->setPlaying(true);
    output.start();
    // The streamed text is evaluated only on failure, when there is a first box to read.
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    // 44100 frames of two 4-byte floats make 352800 bytes a second.
    const juce::int64 bytesPerSecond = 44100 * 2 * sizeof(float);
    // Lets messages run while waiting, and gives up after ten seconds, so a dead output fails the
    // test and does not hang it.
    const auto waitForBytes = [&](juce::int64 bytes) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (capture.getSize() < bytes && std::chrono::steady_clock::now() < deadline)
            probe_window::letMessagesRun(10);
        return capture.getSize() >= bytes;
    };
    // One and a half seconds, because the tone check below reads the capture from 0.2 s to 1.2 s.
    ASSERT_TRUE(waitForBytes(bytesPerSecond + bytesPerSecond / 2));

    xtools::click(id, stripX + 1 + 8, -1 + 3 + 8); // the mute button's middle
    ASSERT_TRUE(runMessagesUntil([&] { return output.mixVolume->mute.getRealValue(); }, 5000));
    const juce::int64 atClick = capture.getSize(); // once the window has taken the click
    ASSERT_TRUE(waitForBytes(atClick + bytesPerSecond));
    output.stop();

    const std::string path = capture.getFullPathName().toStdString();
    // The capture is headerless, so sox must be told its format; remix 1 keeps the first channel
    // alone for the frequency estimate.
    const std::string tone = runToolForReport(
        "sox", {"-t", "f32", "-r", "44100", "-c", "2", path, "-n", "trim", "0.2", "1", "remix", "1", "stat"});
    EXPECT_NEAR(soxStatValue(tone, "Rough   frequency"), 1000.0, 10.0) << tone;
    EXPECT_GT(soxStatValue(tone, "Maximum amplitude"), 0.4) << tone;
    // A click at 529200 bytes gives 1.5 s, and the check then starts at 1.6 s, past the blocks
    // already under way.
    const double clickSeconds = double(atClick) / double(bytesPerSecond);
    const std::string muted = runToolForReport("sox", {"-t", "f32", "-r", "44100", "-c", "2", path, "-n", "trim",
                                                       std::to_string(clickSeconds + 0.1), "stat"});
    EXPECT_EQ(soxStatValue(muted, "Maximum amplitude"), 0.0) << muted;
}
} // namespace sequencer_window
