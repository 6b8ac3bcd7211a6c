/*
 * Exercises the helpers that move work to the message thread, delay it, or run it on a new thread.
 * The test's own thread is the message thread, so queued callbacks run only while
 * runMessageLoopFor dispatches; before that, nothing may have happened. The NewThreadCallBack
 * tests need no message loop, as the job and its signals run on the worker and the test waits for
 * that thread to end.
 */
#include "foundation/async/AsyncUpdaterCallBack.h"
#include "foundation/async/AsyncUpdaterHandler.h"
#include "foundation/async/DelayedAsyncUpdaterHandler.h"
#include "foundation/async/NewThreadCallBack.h"
#include "foundation/logging/Logger.h"
#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
void runMessageLoopFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace

TEST(AsyncHelpersThreads, CallbacksQueuedFromAWorkerRunOnceEachInOrderOnTheMessageThread)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<int> order;
    bool allOnMessageThread = true;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            AsyncUpdaterCallBack::callOnMessageThread([&, i] {
                order.push_back(i);
                allOnMessageThread &= juce::MessageManager::getInstance()->isThisTheMessageThread();
            });
    });
    worker.join();
    // The worker has queued everything, but this thread has not dispatched yet.
    EXPECT_TRUE(order.empty());
    runMessageLoopFor(300);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnMessageThread);
}

// A logger that shows its lines on the message thread queues each through the callback queue, so the
// queue's own line at its creation comes back while it is being built: that callback is dropped and
// the loss logged, where it used to dereference the instance that did not exist yet.
TEST(AsyncHelpers, ACallbackQueuedWhileTheQueueIsBeingBuiltIsDroppedAndLogged)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Removes an instance left by an earlier test, so that the next call has to build the queue.
    AsyncUpdaterCallBack::deleteInstance();
    struct ForwardingLogger : CapturingLogger
    {
        int forwarded = 0;
        void logMessage(const juce::String& message) override
        {
            CapturingLogger::logMessage(message);
            // Error lines are not forwarded: the report of a dropped callback would queue another
            // one while the queue is still unfinished, and so on without end.
            if (!message.startsWith("ERR"))
                AsyncUpdaterCallBack::callOnMessageThread([this] { ++forwarded; });
        }
    } logger;
    setLogLevel(0);
    juce::Logger::setCurrentLogger(&logger);
    bool ran = false;
    // This call builds the queue, and the line logged meanwhile tries to queue the logger's
    // callback. Only that inner one is lost; this one runs.
    AsyncUpdaterCallBack::callOnMessageThread([&] { ran = true; });
    runMessageLoopFor(200);
    // The logger is a local object, so it is unset before it goes out of scope.
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_TRUE(ran);
    EXPECT_EQ(logger.forwarded, 0);
    const auto dropped = std::count_if(logger.lines.begin(), logger.lines.end(), [](const juce::String& line) {
        return line.startsWith("ERR ** ") && line.endsWith("callback dropped, the queue is still being built");
    });
    EXPECT_EQ(dropped, 1) << logger.lines.joinIntoString("\n");
}

TEST(AsyncHelpers, TriggersBeforeTheUpdateRunsCollapseIntoOneCallAndDestroyingCancelsOne)
{
    juce::ScopedJuceInitialiser_GUI juce;
    int calls = 0;
    AsyncUpdaterHandler handler([&] { ++calls; });
    handler.triggerAsyncUpdate();
    handler.triggerAsyncUpdate();
    runMessageLoopFor(100);
    EXPECT_EQ(calls, 1);

    int cancelledCalls = 0;
    {
        // Destroyed at the end of this scope, before the loop has had a chance to deliver the
        // update.
        AsyncUpdaterHandler pending([&] { ++cancelledCalls; });
        pending.triggerAsyncUpdate();
    }
    runMessageLoopFor(100);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST(AsyncHelpers, ASecondTriggerRestartsTheDelayAndTheCallbackRunsOnce)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::vector<juce::int64> runs;
    DelayedAsyncUpdaterHandler handler([&] { runs.push_back(juce::Time::getMillisecondCounter()); });
    handler.trigger(500);
    runMessageLoopFor(100);
    const auto secondTrigger = juce::Time::getMillisecondCounter();
    // Comes about 100 ms after the first trigger, which moves the callback from about 500 ms to
    // about 600 ms after the start.
    handler.trigger(500);
    runMessageLoopFor(1200);
    ASSERT_EQ(runs.size(), 1u);
    // Measured from the second trigger: a delay that was not restarted would end after about 400
    // ms and fail the lower bound.
    EXPECT_GE(runs[0] - secondTrigger, 450);
    EXPECT_LE(runs[0] - secondTrigger, 650);
}

TEST(NewThreadCallBackThreads, AThrowingJobEmitsCancelledAndItsLowPriorityThreadEndsNormally)
{
    ThreadJobSignals job;
    std::atomic<int> niceValue{0};
    std::atomic<juce::Thread*> cancelledThread{nullptr};
    job.run.connect([&](juce::Thread*) {
        // On Linux the nice value belongs to the single thread, so it is read by thread id from
        // inside the job, and stored before the throw.
        niceValue = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        throw std::runtime_error("job failed");
    });
    job.cancelled.connect([&](juce::Thread* thread) { cancelledThread = thread; });
    NewThreadCallBack thread(job);
    thread.startAtLowestPriority();
    ASSERT_TRUE(thread.waitForThreadToExit(5000));
    EXPECT_EQ(cancelledThread.load(), &thread);
    EXPECT_EQ(thread.getThreadName(), "NewThreadCallBack");
    // 19 is the lowest priority on the nice scale.
    EXPECT_EQ(niceValue.load(), 19);
}

// A job that ignores the stop request is waited for, not killed: killing it could leave a lock held.
TEST(NewThreadCallBackThreads, DestroyingWaitsForALateJobToEndAndLogsTheWait)
{
    CapturingLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    ThreadJobSignals job;
    std::atomic<bool> started{false}, finished{false};
    job.run.connect([&](juce::Thread*) {
        started = true;
        // One second longer than the 10000 ms after which the wait is logged, so exactly one line
        // is expected.
        juce::Thread::sleep(11000);
        finished = true;
    });
    {
        NewThreadCallBack thread(job);
        thread.startThread();
        // Without this the destructor could run before the job has begun, and there would be
        // nothing to wait for.
        while (!started)
            juce::Thread::sleep(1);
    }
    juce::Logger::setCurrentLogger(nullptr);
    EXPECT_TRUE(finished);
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].contains("did not stop within 10000 ms")) << logger.lines[0];
}
