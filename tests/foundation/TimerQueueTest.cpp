/*
 * Drives the timer queue from a clock held in a plain variable, so that no test has to wait. A
 * test starts timers, moves the clock on and calls callPendingTimersSynchronously, which fires
 * what is due and returns the milliseconds until the next due time, or 5000 when no timer runs.
 * Fired timers append their names to one log, which shows both who fired and in what order. The
 * last test runs the shared 26 ms client timer on the same queue.
 */
#include "foundation/timers/HpTimerInternal.h"
#include "foundation/timers/Timer.h"
#include "foundation/timers/TimerQueue.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using timing::Milliseconds;
using timing::TimerQueue;

// A queue on a clock the test moves by hand.
class TimerQueueTest : public ::testing::Test
{
protected:
    // Declared before queue, whose clock function reads it, so that it is initialised first.
    Milliseconds now = 1000;
    TimerQueue queue{[this] { return now; }};
    std::vector<std::string> fired;

    // The clock moves in one jump, so a timer that came due on the way is handled late, as after a
    // blocked message loop.
    int advanceAndFire(Milliseconds milliseconds)
    {
        now += milliseconds;
        return queue.callPendingTimersSynchronously();
    }
};

class RecordingTimer : public timing::Timer
{
public:
    RecordingTimer(TimerQueue& queue, std::vector<std::string>& log, std::string timerName)
        : Timer(queue), fired(log), name(std::move(timerName))
    {
    }

    // Set after construction, so that the function can refer to the timer itself.
    std::function<void()> onFire;

    void timerCallback() override
    {
        // Logged before onFire runs, because onFire may throw or delete this timer; no member may
        // be touched after it.
        fired.push_back(name);
        if (onFire)
            onFire();
    }

private:
    std::vector<std::string>& fired;
    std::string name;
};

// Stands in for the application so the test can see what reaches its unhandled-exception report.
class ReportingApplication : public juce::JUCEApplicationBase
{
public:
    std::vector<std::string> reports;

    const juce::String getApplicationName() override { return "test"; }
    const juce::String getApplicationVersion() override { return "0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override {}
    void suspended() override {}
    void resumed() override {}
    // The exception pointer is null when something other than a std::exception was thrown, such as
    // the 42 below.
    void unhandledException(const std::exception* e, const juce::String&, int) override
    {
        reports.push_back(e != nullptr ? e->what() : "(not a std::exception)");
    }
};
} // namespace

TEST_F(TimerQueueTest, EmptyQueueWaitsTheIdleDelay)
{
    EXPECT_EQ(queue.callPendingTimersSynchronously(), 5000);
    RecordingTimer timer(queue, fired, "a");
    timer.startTimer(10);
    timer.stopTimer();
    // A stopped timer leaves no due time behind, so the idle delay applies again.
    EXPECT_EQ(queue.callPendingTimersSynchronously(), 5000);
}

TEST_F(TimerQueueTest, ZeroOrNegativeIntervalRunsAsOneMillisecond)
{
    for (const int interval : {0, -5})
    {
        // Destroyed at the end of each round, so the second interval starts on an empty queue.
        RecordingTimer timer(queue, fired, "a");
        timer.startTimer(interval);
        EXPECT_EQ(queue.callPendingTimersSynchronously(), 1);
        EXPECT_EQ(advanceAndFire(1), 1);
        EXPECT_EQ(fired.size(), 1u);
        fired.clear();
    }
}

TEST_F(TimerQueueTest, ReportsTheDelayUntilTheFirstDueTimer)
{
    RecordingTimer slow(queue, fired, "slow");
    RecordingTimer fast(queue, fired, "fast");
    slow.startTimer(300);
    fast.startTimer(120);
    // The nearer timer decides: 120 - 20 = 100, although slow was started first.
    EXPECT_EQ(advanceAndFire(20), 100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerQueueTest, LateTimerFiresOnceAndSkipsTheMissedPeriods)
{
    RecordingTimer timer(queue, fired, "a");
    timer.startTimer(100); // due at 1100
    EXPECT_EQ(advanceAndFire(450), 50); // 350 ms late: next due at 1100 + 400 = 1500
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(advanceAndFire(49), 1);
    EXPECT_EQ(fired.size(), 1u);
    // Exactly on its due time 1500 the timer fires, and the next call falls on 1600.
    EXPECT_EQ(advanceAndFire(1), 100);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerQueueTest, RestartingMovesTheTimerInsteadOfAddingAnEntry)
{
    RecordingTimer timer(queue, fired, "a");
    timer.startTimer(100);
    now += 50;
    timer.startTimer(100); // now due at 1150 only
    // At 1100 the first start would have been due; only 1150 counts, 50 ms away.
    EXPECT_EQ(advanceAndFire(50), 50);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(advanceAndFire(50), 100);
    EXPECT_EQ(fired.size(), 1u);
    timer.stopTimer();
    EXPECT_EQ(queue.callPendingTimersSynchronously(), 5000);
}

TEST_F(TimerQueueTest, StoppingInsideItsOwnCallbackPreventsFurtherCalls)
{
    RecordingTimer timer(queue, fired, "a");
    timer.onFire = [&] { timer.stopTimer(); };
    timer.startTimer(10);
    EXPECT_EQ(advanceAndFire(10), 5000);
    EXPECT_EQ(advanceAndFire(100), 5000);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerQueueTest, CallbackMayRestartItselfAndDeleteItself)
{
    RecordingTimer restarted(queue, fired, "restarted");
    restarted.onFire = [&] { restarted.startTimer(30); };
    restarted.startTimer(10);
    // The restart counts from the current time, 1010, so the timer is due at 1040 rather than
    // 1020.
    EXPECT_EQ(advanceAndFire(10), 30);

    auto* selfDeleting = new RecordingTimer(queue, fired, "deleted");
    selfDeleting->onFire = [selfDeleting] { delete selfDeleting; };
    selfDeleting->startTimer(5);
    // At 1015 the deleted timer is out of the queue, and restarted is 1040 - 1015 = 25 ms away.
    EXPECT_EQ(advanceAndFire(5), 25);
    EXPECT_EQ(fired, (std::vector<std::string>{"restarted", "deleted"}));
}

TEST_F(TimerQueueTest, TimersDueAtTheSameTimeFireInTheOrderStarted)
{
    RecordingTimer c(queue, fired, "c");
    RecordingTimer a(queue, fired, "a");
    RecordingTimer b(queue, fired, "b");
    RecordingTimer early(queue, fired, "early");
    c.startTimer(50);
    a.startTimer(50);
    b.startTimer(50);
    early.startTimer(20);
    // One jump makes all four due. early, due at 1020, goes before the three due at 1050, which
    // keep their start order c, a, b rather than being sorted by name.
    advanceAndFire(50);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "c", "a", "b"}));
}

TEST_F(TimerQueueTest, ThrowingCallbackIsReportedAndOthersStillFire)
{
    // JUCE counts a process as a standalone application only when createInstance is set, and its
    // application base class asserts this on construction, so this line comes first.
    juce::JUCEApplicationBase::createInstance = [] { return static_cast<juce::JUCEApplicationBase*>(nullptr); };
    ReportingApplication application;
    RecordingTimer throwsStd(queue, fired, "std");
    RecordingTimer throwsOther(queue, fired, "other");
    RecordingTimer quiet(queue, fired, "quiet");
    throwsStd.onFire = [] { throw std::runtime_error("broken callback"); };
    throwsOther.onFire = [] { throw 42; };
    throwsStd.startTimer(10);
    throwsOther.startTimer(10);
    quiet.startTimer(10);

    EXPECT_EQ(advanceAndFire(10), 10);
    EXPECT_EQ(fired, (std::vector<std::string>{"std", "other", "quiet"}));
    EXPECT_EQ(application.reports, (std::vector<std::string>{"broken callback", "(not a std::exception)"}));
    advanceAndFire(10);
    // Three calls in each of two rounds: a timer whose callback threw stays scheduled.
    EXPECT_EQ(fired.size(), 6u);
}

TEST_F(TimerQueueTest, DestroyingARunningTimerRemovesIt)
{
    {
        RecordingTimer timer(queue, fired, "a");
        // Not stopped on purpose: the destructor has to take it out, or the queue would call a
        // dead object at 1010.
        timer.startTimer(10);
    }
    EXPECT_EQ(advanceAndFire(10), 5000);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerQueueTest, StartingTheFirstDueTimerWakesTheLoop)
{
    int wakeUps = 0;
    queue.setFirstDueChangedCallback([&] { ++wakeUps; });
    RecordingTimer first(queue, fired, "first");
    RecordingTimer later(queue, fired, "later");
    RecordingTimer earlier(queue, fired, "earlier");
    first.startTimer(100);
    later.startTimer(200);
    earlier.startTimer(50);
    // first fills the empty queue and earlier moves the first due time from 1100 to 1050. later,
    // at 1200, changes nothing the loop waits for.
    EXPECT_EQ(wakeUps, 2);
}

namespace
{
class CountingClient : public timing::IHpTimerInternal::Client
{
public:
    int ticks = 0;
    std::function<void()> onTick;

    void hpTimerCallback() override
    {
        ++ticks;
        if (onTick)
            onTick();
    }
};
} // namespace

TEST_F(TimerQueueTest, PermanentTimerTicksActiveClientsEvery26Milliseconds)
{
    timing::IHpTimerInternal::HpTimerInternal hpTimer(queue);
    CountingClient active, inactive, removedDuringPass;
    inactive.active = false;
    // Runs in the middle of a pass, before the last client has had its turn, so that client must
    // be skipped in the same pass. On the second tick it removes a client that is already gone.
    active.onTick = [&] { hpTimer.removeClient(removedDuringPass); };
    hpTimer.addClient(active);
    hpTimer.addClient(inactive);
    hpTimer.addClient(removedDuringPass);

    EXPECT_EQ(queue.callPendingTimersSynchronously(), 26);
    EXPECT_EQ(advanceAndFire(26), 26);
    EXPECT_EQ(advanceAndFire(26), 26);
    EXPECT_EQ(active.ticks, 2);
    EXPECT_EQ(inactive.ticks, 0);
    EXPECT_EQ(removedDuringPass.ticks, 0);
}
