// The mix sequencer in a window of the test's own process, playing a mix of three tones through the
// audio output into ALSA's file device: after a skip to the next track the next track's tone is heard,
// and the mix's end stops the stream there with silence after it.
#include "audioengine/playback/ExtPositionAudioProcess.h"
#include "tests/mixeditor/support/MixSequencerWindow.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace mix_sequencer_output
{
constexpr juce::int64 bytesPerSecond = 44100 * 2 * sizeof(float);

class MixSequencerOutputGui : public MixSequencerWindow
{
protected:
    bool waitForCapturedBytes(juce::int64 bytes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (capture.getSize() < bytes && std::chrono::steady_clock::now() < deadline)
            probe_window::letMessagesRun(10);
        return capture.getSize() >= bytes;
    }

    // sox's statistics of the captured left channel from the second, for the length (to the end: 0).
    std::string captureStat(double from, double length)
    {
        std::vector<std::string> arguments{"-t", "f32", "-r", "44100", "-c", "2", capture.getFullPathName().toStdString(),
                                           "-n", "trim", std::to_string(from)};
        if (length > 0.0)
            arguments.push_back(std::to_string(length));
        for (const char* rest : {"remix", "1", "stat"})
            arguments.emplace_back(rest);
        return runToolForReport("sox", arguments);
    }

    static double capturedSeconds(juce::int64 bytes) { return double(bytes) / double(bytesPerSecond); }
};

// ALSA's file device over the null device takes samples as fast as they come, far faster than real
// time: the test skips while paused, then plays, and lets the end stop (run by the timer queue) act.
TEST_F(MixSequencerOutputGui, ASkipIsHeardAsTheNextTrackAndTheMixEndsInSilenceAtItsLength)
{
    ASSERT_TRUE(alsaPointed);
    sequencer.setDocument(toneMix({{0, 2, 440}, {2, 2, 880}, {4, 2, 1320}}));
    window.show();
    sequencer.getStreamProcess()->seek(0.5 * second, true, true);
    sequencer.skipToNextTrack();
    EXPECT_EQ(sequencer.getStreamProcess()->getPosition(), 2 * second) << "the second track's start";

    sequencer.setPlaying(true);
    output.start();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    ASSERT_TRUE(runMessagesUntil([&] { return !sequencer.isPlaying(); }, 10000)) << "the mix's end stops it";
    // Parked at the end, less the few blocks over which a stop slows the transport down.
    EXPECT_NEAR(sequencer.getStreamProcess()->getPosition(), 6 * second, 0.2 * second);
    const juce::int64 atEnd = capture.getSize();
    ASSERT_TRUE(waitForCapturedBytes(atEnd + bytesPerSecond / 2));
    output.stop();

    const std::string secondTrack = captureStat(0.3, 1.0);
    EXPECT_NEAR(soxStatValue(secondTrack, "Rough   frequency"), 880.0, 10.0) << secondTrack;
    const std::string after = captureStat(capturedSeconds(atEnd) + 0.1, 0.0);
    EXPECT_EQ(soxStatValue(after, "Maximum amplitude"), 0.0) << after;
}
} // namespace mix_sequencer_output
