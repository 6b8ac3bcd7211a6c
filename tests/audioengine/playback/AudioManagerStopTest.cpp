// The stop handshake when no callback acknowledges: the stream ends during the wait.
#include "PlaybackFixtures.h"

#include "audioengine/streaming/RtcHub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace playback_test;

namespace
{
struct DecoderAnswers : rtc::rtdecoder2rt::IRTDecoder2Rt
{
    int stopped = 0;
    void blockDecoded(const rtc::RTDecoderRequest*) override {}
    void decoderStopped() override { ++stopped; }
    void echoReply(std::int32_t) override {}
};
} // namespace

TEST(AudioManagerStopThreads, StreamEndingDuringTheWaitLetsStopReturnAndStopsTheDecoderThread)
{
    StandInDevice::State state;
    state.activeAnswersLeft = 1; // active at stop's first look, ended by the device before the next
    AudioManager manager(std::make_unique<StandInDevice>(state));
    manager.start();
    DecoderAnswers answers;
    while (drainOneDecoderReply(answers))
    {
    }
    answers.stopped = 0;

    const auto began = std::chrono::steady_clock::now();
    manager.stop();
    // One poll of 100 ms and the decoder's exit; a stop that kept waiting for the acknowledgement, or
    // for the decoder's 2 s exit time-out, would run far past this bound even on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1500));
    EXPECT_EQ(state.closes, 1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answers.stopped == 0 && std::chrono::steady_clock::now() < deadline)
    {
        drainOneDecoderReply(answers);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answers.stopped, 1) << "the decoder thread got its stop message and left its loop";
}
