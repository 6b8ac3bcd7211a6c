#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace hd
{
// The timings of the disk's activity, kept by the "HdStatus" thread: a kicked idle disk takes 5 s to
// wake, stays active 5 s after the last kick, then winds down for 3 s before it is idle again. The
// clock is injected so that the timings can be checked without waiting for them.
class DiskActivityModel
{
public:
    enum State
    {
        idle = 0,
        waking = 1,
        active = 2,
        windingDown = 3
    };

    static constexpr juce::int64 wakingTime = 5000;
    static constexpr juce::int64 activeTime = 5000;
    static constexpr juce::int64 windingDownTime = 3000;

    using Clock = std::function<juce::int64()>;

    // Starts active, as a disk that was just used.
    explicit DiskActivityModel(Clock clock);

    // Safe from any thread; everything else belongs to the model's thread.
    State getState() const { return state.load(); }

    // When the current timed state has reached its deadline, moves on to the next and answers true.
    bool passDeadline();

    // Milliseconds left until the deadline, or -1 when idle (the thread then waits for a kick alone).
    int timeToDeadline() const;

    // A kick ended the thread's wait early: wakes an idle disk, keeps an active one active longer and
    // brings a winding-down one back to waking once the phase ends; a waking disk ignores it.
    void kicked();

private:
    void enter(State next, juce::int64 duration);

    Clock clock;
    std::atomic<State> state{active};
    juce::int64 deadline;
    bool kickedWhileWindingDown = false;
};
} // namespace hd
