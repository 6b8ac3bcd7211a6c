/*
 * Walks the disk activity model through its phases: active for 5 s, winding down for 3 s, idle
 * until a kick, waking for 5 s and then active again. The fixture supplies the clock and calls
 * passDeadline at each deadline, so the timing is exact and no test of the model sleeps. The last
 * test uses hd::Imp instead, with a fixed clock for the disk and real time for the limit.
 */
#include "foundation/disk/DiskActivityModel.h"
#include "foundation/disk/HdStatus.h"

#include <gtest/gtest.h>

namespace
{
using Model = hd::DiskActivityModel;

// Drives the model as its thread would, on a clock that the test moves.
class DiskActivityModelTest : public ::testing::Test
{
protected:
    // Declared before the model, whose clock reads it.
    juce::int64 now = 100000;
    Model model{[this] { return now; }};

    // Moves the clock on by ms, stopping at every deadline on the way as the thread's timed wait does.
    void advance(juce::int64 ms)
    {
        const juce::int64 end = now + ms;
        // A negative wait means that there is no deadline. One that falls exactly on the end is
        // still passed: advance(8000) from the start stops at 5000 and at 8000 and ends idle.
        for (int wait = model.timeToDeadline(); wait >= 0 && now + wait <= end; wait = model.timeToDeadline())
        {
            now += wait;
            ASSERT_TRUE(model.passDeadline());
        }
        // Covers what is left after the last deadline.
        now = end;
    }
};
} // namespace

TEST_F(DiskActivityModelTest, StartsActiveForFiveSeconds)
{
    EXPECT_EQ(model.getState(), Model::active);
    EXPECT_EQ(model.timeToDeadline(), 5000);
    advance(4999);
    EXPECT_EQ(model.getState(), Model::active);
    advance(1);
    EXPECT_EQ(model.getState(), Model::windingDown);
    EXPECT_EQ(model.timeToDeadline(), 3000);
}

TEST_F(DiskActivityModelTest, IdleAfterEightQuietSecondsThenFiveSecondsToWake)
{
    advance(5000);
    advance(3000);
    EXPECT_EQ(model.getState(), Model::idle);
    EXPECT_EQ(model.timeToDeadline(), -1) << "idle waits for a kick alone";
    advance(60000);
    EXPECT_EQ(model.getState(), Model::idle);

    model.kicked();
    EXPECT_EQ(model.getState(), Model::waking);
    advance(4999);
    EXPECT_EQ(model.getState(), Model::waking);
    advance(1);
    EXPECT_EQ(model.getState(), Model::active);
}

TEST_F(DiskActivityModelTest, KickWhileActiveRestartsItsFiveSeconds)
{
    advance(4000);
    model.kicked();
    // 8999 ms after the start the model is still active, because the kick at 4000 moved the
    // deadline to 9000.
    advance(4999);
    EXPECT_EQ(model.getState(), Model::active);
    advance(1);
    EXPECT_EQ(model.getState(), Model::windingDown);
}

TEST_F(DiskActivityModelTest, KicksWhileWakingNeitherShortenNorExtendIt)
{
    advance(8000);
    model.kicked();
    advance(2000);
    model.kicked();
    EXPECT_EQ(model.getState(), Model::waking);
    // The first kick set 5000 ms, of which 2000 have gone; the second changes nothing.
    EXPECT_EQ(model.timeToDeadline(), 3000);
    advance(3000);
    EXPECT_EQ(model.getState(), Model::active);
}

TEST_F(DiskActivityModelTest, KickWhileWindingDownWakesInsteadOfIdling)
{
    // One second into winding down, so two are left when the kick comes.
    advance(5000 + 1000);
    model.kicked();
    EXPECT_EQ(model.getState(), Model::windingDown) << "the phase runs to its end";
    advance(2000);
    EXPECT_EQ(model.getState(), Model::waking);
    advance(5000);
    EXPECT_EQ(model.getState(), Model::active);
    // A full active and winding-down phase without a new kick must end idle.
    advance(5000 + 3000);
    EXPECT_EQ(model.getState(), Model::idle) << "the remembered kick is used once";
}

TEST(HdStatusThreads, FreshModelIsActiveSoWakeAndWaitReturnsAtOnce)
{
    // This clock stands still, so no phase can end by it; wakeAndWait has to return because the
    // disk is active already.
    juce::int64 now = 0;
    hd::Imp disk([&now] { return now; });
    const auto started = juce::Time::getMillisecondCounter();
    disk.wakeAndWait();
    EXPECT_EQ(disk.getState(), Model::active);
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 1000u);
}
