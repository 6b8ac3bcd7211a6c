// The device callback driven by the test: engine blocks per device buffer, the per-block signal,
// the block size chosen at device start and the silence after the stop handshake.
#include "PlaybackFixtures.h"

#include "audioengine/graph/EngineGlobals.h"
#include "audioengine/processes/SineInjectorAudioProcess.h"
#include "audioengine/streaming/RtcHub.h"
#include "foundation/allocation/AllocationHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace playback_test;

namespace
{
// Two device channels filled with a value that no render writes, so untouched samples show.
struct DeviceBuffer
{
    explicit DeviceBuffer(int frames) : left(std::size_t(frames)), right(std::size_t(frames)) { fill(); }

    // Called again before a render to tell silence the callback wrote from silence left by an
    // earlier one.
    void fill()
    {
        std::fill(left.begin(), left.end(), 7.0f);
        std::fill(right.begin(), right.end(), 7.0f);
    }
    // Needs exact zeros, so a buffer the callback never touched, still full of 7.0, does not count
    // as silent.
    bool isSilent() const
    {
        const auto zero = [](float sample) { return sample == 0.0f; };
        return std::all_of(left.begin(), left.end(), zero) && std::all_of(right.begin(), right.end(), zero);
    }
    // Plays the device's part on the calling thread: no inputs, two outputs, and the frame count
    // taken from the buffer itself.
    void render(AudioManager& manager)
    {
        float* outputs[] = {left.data(), right.data()};
        manager.audioDeviceIOCallbackWithContext(nullptr, 0, outputs, 2, int(left.size()), {});
    }

    std::vector<float> left, right;
};

// Takes replies without acting on them.
struct IgnoredReplies : rtc::rtdecoder2rt::IRTDecoder2Rt
{
    void blockDecoded(const rtc::RTDecoderRequest*) override {}
    void decoderStopped() override {}
    void echoReply(std::int32_t) override {}
};
} // namespace

TEST(AudioManagerCallback, DeviceBufferOf960RendersFifteenBlocksEachAfterTheDecoderReplies)
{
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    // 960 is a multiple of 64, so one device buffer holds 960 / 64 = 15 engine blocks.
    manager.prepareForDevice(44100.0, 960);
    auto* counter = addToMixStream(manager, new BlockCounter);
    int signals = 0;
    int repliesLeftForLaterSlots = 0;
    IgnoredReplies ignored;
    // This slot is connected after the manager was built. If the manager's own slot drains the
    // replies first, the queue is empty by the time this one looks, and nothing is counted.
    manager.subBlockSignal.connect([&] {
        ++signals;
        repliesLeftForLaterSlots += drainOneDecoderReply(ignored) ? 1 : 0;
    });
    // Both replies are queued before the render, so the first block's signal already has something
    // to drain.
    postEchoReply(1);
    postEchoReply(2);

    const auto clockBefore = manager.getSampleClock();
    DeviceBuffer buffer(960);
    buffer.render(manager);

    EXPECT_EQ(counter->blocks, 15);
    EXPECT_EQ(signals, 15);
    EXPECT_EQ(repliesLeftForLaterSlots, 0) << "drainDecoderReplies must be the signal's first slot";
    EXPECT_EQ(manager.getSampleClock() - clockBefore, 960);
    EXPECT_TRUE(buffer.isSilent()) << "blocks that no process wrote are zeroed";
    manager.stop();
}

TEST(AudioManagerCallback, BlockSizeIsSixtyFourWhenItDividesTheDeviceBufferAndOneOtherwise)
{
    // 512 / 64 = 8 and 960 / 64 = 15 come out even; 1000 / 64 = 15.625 does not, so the block size
    // drops to 1.
    const struct
    {
        double rate;
        int buffer;
        int blockSize;
    } cases[] = {{48000.0, 512, 64}, {44100.0, 960, 64}, {44100.0, 1000, 1}};
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    // One manager goes through all the cases, so each prepareForDevice must replace the values of
    // the one before, in the manager and in the engine globals alike.
    for (const auto& c : cases)
    {
        manager.prepareForDevice(c.rate, c.buffer);
        EXPECT_EQ(manager.getBlockSize(), c.blockSize) << c.buffer;
        EXPECT_EQ(getEngineBlockSize(), c.blockSize) << c.buffer;
        EXPECT_EQ(getEngineSampleRate(), c.rate) << c.buffer;
    }
    manager.stop();
}

TEST(AudioManagerCallback, GraphHasTheTwoStreamsWithTheirVolumesBelowTheMixer)
{
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    EXPECT_EQ(AudioManager::getInstance(), &manager);
    EXPECT_EQ(manager.engine.findProcess("Mixer/MixStream/Vol"), manager.mixVolume);
    EXPECT_EQ(manager.engine.findProcess("Mixer/PlayerStream/PlayerVol"), manager.playerVolume);
    AudioProcess* first = nullptr;
    ASSERT_TRUE(dynamic_cast<AudioProcessContainer*>(manager.engine.findProcess("Mixer"))->getProcess(0, &first));
    EXPECT_STREQ(first->getName(), "MixStream");
    // Skew 3 over -100 ... 0 dB: the middle of the control is -100 * (1 - 0.5^(1/3)).
    manager.mixVolume->volume.setNormalisedValue(0.5, false);
    // 0.5^(1/3) is about 0.7937, and -100 * (1 - 0.7937) gives -20.63.
    EXPECT_NEAR(manager.mixVolume->volume.getRealValue(), -20.63, 0.01);
}

TEST(AudioManagerCallback, SteadyCallbacksAllocateNothing)
{
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    addToMixStream(manager, new SineInjectorAudioProcess("Sine"));
    manager.start();
    DeviceBuffer buffer(960);
    // Ten renders first, so that anything allocated on first use is over before counting begins.
    for (int i = 0; i < 10; ++i)
        buffer.render(manager);

    // The counter belongs to this thread, which also runs the callbacks, so allocations on other
    // threads do not disturb the result.
    const auto before = allocation::allocationsOnThisThread();
    for (int i = 0; i < 200; ++i)
        buffer.render(manager);
    EXPECT_EQ(allocation::allocationsOnThisThread() - before, 0u);
    state.active = false; // the stand-in's stream ends, so stop waits for no callback
    manager.stop();
}

TEST(AudioManagerStopThreads, AfterTheAcknowledgedStopEveryCallbackWritesSilenceAndRunsNoBlock)
{
    StandInDevice::State state;
    AudioManager manager(std::make_unique<StandInDevice>(state));
    auto* counter = addToMixStream(manager, new BlockCounter);
    addToMixStream(manager, new SineInjectorAudioProcess("Sine"));
    int signals = 0;
    manager.subBlockSignal.connect([&] { ++signals; });
    manager.start();
    DeviceBuffer buffer(960);
    buffer.render(manager);
    // The sine must be audible before the stop, or the silence checked later would prove nothing.
    ASSERT_FALSE(buffer.isSilent());

    std::atomic<bool> stopped{false};
    // stop() waits for the callback to acknowledge it, so it runs on its own thread while this one
    // goes on rendering. Calling it here would leave no one to answer.
    std::thread stopper([&] {
        manager.stop();
        stopped = true;
    });
    while (!stopped)
    {
        buffer.render(manager);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopper.join();

    // Taken only after the join, because the number of blocks rendered while stop() was waiting
    // varies from run to run.
    const int blocks = counter->blocks;
    const int signalsBefore = signals;
    for (int i = 0; i < 3; ++i)
    {
        // Refilled with 7.0 each time, so the callback has to write the zeros itself even though
        // it runs no block.
        buffer.fill();
        buffer.render(manager);
        EXPECT_TRUE(buffer.isSilent());
    }
    EXPECT_EQ(counter->blocks, blocks);
    EXPECT_EQ(signals, signalsBefore);
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.closes, 1);
}
