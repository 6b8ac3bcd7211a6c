#pragma once

#include <cstdint>
#include <functional>

namespace timing
{
// Milliseconds on a monotonic 64-bit clock: unlike a 32-bit tick count it never wraps, so due times
// compare correctly however long the process runs.
using Milliseconds = std::uint64_t;

// The clock a timer queue reads; tests hand in their own to drive time without sleeping.
using TimerClock = std::function<Milliseconds()>;

// Milliseconds since an arbitrary fixed point (std::chrono::steady_clock).
Milliseconds monotonicMilliseconds();
} // namespace timing
