// The play streams' reports: the position every 25 ms when it moved, and each play-mode change.
#include "audioengine/buffers/AudioProcessBuffer.h"
#include "audioengine/playback/ExtPositionAudioProcess.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Runs one stream on a clock the test moves by hand, so nothing waits in real time: tick advances
// the clock and runs the due timers, renderBlock moves the position, and the connected handlers
// collect what the stream reports.
class ExtPositionReports : public testing::Test
{
protected:
    ExtPositionReports()
    {
        stream.positionSignal.connect([this](double position) { positions.push_back(position); });
        stream.playModeSignal.connect([this](PositionAudioProcess::PlayMode mode) { modes.push_back(mode); });
    }

    void tick(int milliseconds = ExtPositionAudioProcess::reportIntervalMilliseconds)
    {
        // The clock has to move first, because the queue decides which timers are due by reading
        // now through its lambda.
        now += timing::Milliseconds(milliseconds);
        queue.callPendingTimersSynchronously();
    }

    void renderBlock()
    {
        vexolin::audioengine::AudioProcessBuffer block(2, 64);
        block.validLength = 64;
        stream.process(block, block, nullptr, nullptr);
    }

    // The order of these members matters: the queue reads now, and the stream is built with the
    // queue, so the stream is constructed last and destroyed before either of them.
    timing::Milliseconds now = 1000;
    timing::TimerQueue queue{[this] { return now; }};
    ExtPositionAudioProcess stream{"MixStream", queue};
    std::vector<double> positions;
    std::vector<PositionAudioProcess::PlayMode> modes;
};
} // namespace

TEST_F(ExtPositionReports, PositionIsEmittedOnTheTimerOnlyWhenItChanged)
{
    tick();
    EXPECT_TRUE(positions.empty()) << "nothing moved yet";

    stream.setVinylMode(false);
    stream.setPlayMode(PositionAudioProcess::Play);
    renderBlock();
    renderBlock();
    // The tick above ended at 1025, so this one reaches 1035 and the next 1050, one full 25 ms
    // interval later.
    tick(10);
    EXPECT_TRUE(positions.empty()) << "the timer is not due yet";
    tick(15);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], stream.getPosition());
    EXPECT_GT(positions[0], 0.0);

    tick();
    tick();
    EXPECT_EQ(positions.size(), 1u) << "no report while the position stands";
    renderBlock();
    tick();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_GT(positions[1], positions[0]);
}

TEST_F(ExtPositionReports, PlayModeSignalFiresOncePerChange)
{
    stream.setPlayMode(PositionAudioProcess::Play);
    stream.setPlayMode(PositionAudioProcess::Play);
    stream.setPlayMode(PositionAudioProcess::FastForward);
    stream.setPlayMode(PositionAudioProcess::Stop);
    stream.setPlayMode(PositionAudioProcess::Stop);
    // Five calls give three entries, since repeating the current mode adds none. No tick runs
    // here, so these reports do not depend on the position timer.
    EXPECT_EQ(modes, (std::vector<PositionAudioProcess::PlayMode>{PositionAudioProcess::Play,
                                                                  PositionAudioProcess::FastForward,
                                                                  PositionAudioProcess::Stop}));
}
