/*
 * Steps a four-state machine by two inputs, elapsed time and kicks. passDeadline() makes the timed
 * moves, kicked() those that a caller causes, and timeToDeadline() turns the resulting deadline
 * into the length of the thread's next wait. Only the state is atomic, so the deadline and the
 * kick flag must stay on the model's thread.
 */
#include "foundation/disk/DiskActivityModel.h"

#include <algorithm>
#include <utility>

namespace hd
{
// The member clock is declared before deadline, so it is already set when the deadline's
// initialiser calls it.
DiskActivityModel::DiskActivityModel(Clock clockToUse)
    : clock(std::move(clockToUse)), deadline(clock() + activeTime)
{
}

void DiskActivityModel::enter(State next, juce::int64 duration)
{
    deadline = clock() + duration;
    state.store(next);
}

bool DiskActivityModel::passDeadline()
{
    const State current = state.load();
    if (current == idle || clock() < deadline)
        return false;
    if (current == waking)
        enter(active, activeTime);
    else if (current == active)
        enter(windingDown, windingDownTime);
    else if (kickedWhileWindingDown)
    {
        // Cleared so that a kick during this phase causes one new waking, not another after the
        // next wind-down.
        kickedWhileWindingDown = false;
        enter(waking, wakingTime);
    }
    else
        state.store(idle);
    return true;
}

int DiskActivityModel::timeToDeadline() const
{
    if (state.load() == idle)
        return -1;
    // A deadline already passed gives 0, because a negative wait would last until the next
    // notification.
    return static_cast<int>(std::max<juce::int64>(deadline - clock(), 0));
}

void DiskActivityModel::kicked()
{
    switch (state.load())
    {
    case idle: enter(waking, wakingTime); break;
    // The time restarts from the kick and does not add up: a kick 4000 ms into the phase moves its
    // end from 5000 to 9000 ms.
    case active: deadline = clock() + activeTime; break;
    case windingDown: kickedWhileWindingDown = true; break;
    case waking: break;
    }
}
} // namespace hd
