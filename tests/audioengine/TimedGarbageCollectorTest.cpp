/*
 * Runs the collector on a timer queue whose clock is a local variable, so time moves only when a
 * test sets it. Checks when and in which order processes are deleted, and that removal from a
 * chain with deferred deletion only detaches at first.
 */
#include "audioengine/graph/StreamedAudioProcess.h"
#include "audioengine/graph/TimedGarbageCollector.h"
#include "foundation/timers/TimerQueue.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexolin::audioengine;
using vexolin::audioengine::testing::ConstantProcess;

TEST(TimedGarbageCollector, DeletesWhatCameWithinHalfASecondInOneTickLastFirst)
{
    timing::Milliseconds now = 1000;
    timing::TimerQueue queue([&] { return now; });
    TimedGarbageCollector collector(queue);
    std::vector<std::string> deleted;
    for (const char* name : {"first", "second", "third"})
    {
        auto* process = new ConstantProcess(name);
        process->onDeleted = [&](const std::string& n) { deleted.push_back(n); };
        collector.add(process);
        now += 200;
    }

    // The adds came at 1000, 1200 and 1400, so this is 499 ms after the first.
    now = 1499;
    queue.callPendingTimersSynchronously();
    EXPECT_TRUE(deleted.empty());

    // The third process has waited only 100 ms but goes in the same tick.
    now = 1500;
    EXPECT_EQ(queue.callPendingTimersSynchronously(), timing::TimerQueue::idleDelayMilliseconds)
        << "the timer stops once the list is empty";
    EXPECT_EQ(deleted, (std::vector<std::string>{"third", "second", "first"}));
}

TEST(TimedGarbageCollector, RemovingWithDeleteLaterDetachesButKeepsTheProcessAlive)
{
    StreamedAudioProcess chain("chain");
    bool deleted = false;
    auto* child = new ConstantProcess("Echo");
    child->onDeleted = [&](const std::string&) { deleted = true; };
    chain.addProcess(child);

    EXPECT_TRUE(chain.removeProcess(child, true));

    EXPECT_FALSE(deleted);
    EXPECT_EQ(child->getParent(), nullptr);
    AudioProcess* out = nullptr;
    EXPECT_FALSE(chain.getProcess(0, &out));
    // The callback refers to a local variable, and the child may outlive this test.
    child->onDeleted = nullptr;
}
