// Many jobs adding, updating and removing tabs at once leave the strip empty.
#include "app/progress/ProgressPoolComponent.h"
#include "foundation/dialogs/ScopedProgressHandler.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Eight threads open a cancellable tab, update it five times and drop it, again and again, while
// the test's thread runs the message loop that the strip depends on.
TEST(ProgressStripThreads, EightJobsForTwoSecondsLeaveNoTabBehind)
{
    // Comes before the pool so that JUCE is up for the component's whole life.
    juce::ScopedJuceInitialiser_GUI gui;
    ProgressPoolComponent pool;
    pool.setSize(700, 20);
    std::atomic<bool> stop{false};
    std::atomic<int> opened{0};
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j)
        jobs.emplace_back([&, j] {
            while (!stop)
            {
                ScopedProgressHandlerWithCancel progress(pool);
                ++opened;
                for (int step = 0; step <= 4; ++step)
                {
                    progress.update(step / 4.0, [j] { return "job " + juce::String(j); });
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
    runMessagesUntil([] { return false; }, 2000);
    stop = true;
    for (auto& job : jobs)
        job.join();
    // More than 8 means that some job came round again.
    ASSERT_GT(opened.load(), 8);
    // Counts the children, so it waits out the delayed removals too.
    EXPECT_TRUE(runMessagesUntil([&] { return pool.getNumChildComponents() == 0; }, 10000));
}
