// Through PortAudio and ALSA: the test's HOME holds an .asoundrc whose default device is a file
// (what was played, for sox to judge) or a device that cannot be opened.
#include "PlaybackFixtures.h"

#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace playback_test;

namespace
{
juce::File homeFile(const char* name)
{
    return juce::File(std::getenv("HOME")).getChildFile(name);
}

void pointAlsaDefaultAt(const juce::String& definition)
{
    ASSERT_TRUE(homeFile(".asoundrc").replaceWithText("pcm.!default { " + definition + " }\n"));
}

// Runs `call` on a thread of its own; false when it has not returned within `limit` (the thread is
// then left behind, so that the failure is reported instead of hanging the test).
bool returnsWithin(std::function<void()> call, std::chrono::milliseconds limit)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([call = std::move(call), done] {
        call();
        done->set_value();
    }).detach();
    return returned.wait_for(limit) == std::future_status::ready;
}

} // namespace

TEST(AudioManagerDevice, SineBelowTheMixStreamReachesTheSoundCardAndTheStopEndsInSilence)
{
    const juce::File capture = homeFile("capture.raw");
    pointAlsaDefaultAt("type file; slave.pcm \"null\"; file \"" + capture.getFullPathName() + "\"; format \"raw\"");
    RecordingMessageBoxes boxes;
    AudioManager manager;
    auto* sine = addToMixStream(manager, new SineInjectorAudioProcess("Sine"));
    sine->setSweep(1000.0, 1000.0, 1.0);
    sine->setLevelDb(-12.0);
    manager.mixVolume->volume.setRealValue(0.0f);

    manager.start();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].message;
    const juce::int64 twoSeconds = 2 * 44100 * 2 * sizeof(float);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (capture.getSize() < twoSeconds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(capture.getSize(), twoSeconds);
    ASSERT_TRUE(returnsWithin([&] { manager.stop(); }, std::chrono::seconds(2))) << "stop hangs";

    const std::string report = runToolForReport(
        "sox", {"-t", "f32", "-r", "44100", "-c", "2", capture.getFullPathName().toStdString(), "-n", "trim", "0.1",
                "1", "remix", "1", "stat"});
    EXPECT_NEAR(soxStatValue(report, "Maximum amplitude"), 0.251, 0.001) << report;
    EXPECT_NEAR(soxStatValue(report, "Rough   frequency"), 1000.0, 10.0) << report;

    juce::MemoryBlock bytes;
    ASSERT_TRUE(capture.loadFileAsData(bytes));
    const auto* samples = static_cast<const float*>(bytes.getData());
    const std::size_t count = bytes.getSize() / sizeof(float);
    const std::size_t lastBuffer = 2 * AudioManager::outputBufferFrames;
    ASSERT_GT(count, lastBuffer);
    for (std::size_t i = count - lastBuffer; i < count; ++i)
        ASSERT_EQ(samples[i], 0.0f) << "sample " << i << " of " << count;
}

TEST(AudioManagerDevice, DeviceThatCannotBeOpenedShowsOneWarningAndTheProgramGoesOnSilently)
{
    pointAlsaDefaultAt("type hw; card 99");
    RecordingMessageBoxes boxes;
    AudioManager manager;

    manager.start();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Vantrelle");
    EXPECT_TRUE(boxes.shown[0].message.startsWith("Couldn't open an output device!\n\n")) << boxes.shown[0].message;
    EXPECT_GT(boxes.shown[0].message.length(), juce::String("Couldn't open an output device!\n\n").length());
    EXPECT_FALSE(manager.isDeviceRunning());
    const auto began = std::chrono::steady_clock::now();
    manager.stop();
    // Nothing to wait for: a stop that polled for a stream never opened, or ran into the decoder's 2 s
    // exit time-out, would pass this bound even on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1500));
}
