/*
 * Reads the steady clock, which changes to the system time do not move, in whole milliseconds.
 */
#include "foundation/timers/TimerClock.h"

#include <chrono>

namespace timing
{
Milliseconds monotonicMilliseconds()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<Milliseconds>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
} // namespace timing
