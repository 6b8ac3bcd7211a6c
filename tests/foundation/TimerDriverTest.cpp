#include "foundation/timers/MessageThreadTimerDriver.h"
#include "foundation/timers/Timer.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace
{
class QuittingTimer : public timing::Timer
{
public:
    int calls = 0;

    void timerCallback() override
    {
        ++calls;
        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }
};
} // namespace

TEST(TimerDriverThreads, FiresProcessTimersFromTheJuceMessageLoop)
{
    juce::ScopedJuceInitialiser_GUI juce;
    timing::MessageThreadTimerDriver driver;
    QuittingTimer timer;
    timer.startTimer(20);
    // The timer ends the loop; the loop's own limit only guards against a hang.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5000);
    EXPECT_EQ(timer.calls, 1);
}
