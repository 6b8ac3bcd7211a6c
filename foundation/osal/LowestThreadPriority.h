#pragma once

#include <cstdint>

namespace osal
{
// How a thread's share is raised back: raiseThreadToNormalPriority, or a stand-in in tests.
using ThreadPriorityRaise = bool (*)(std::uint32_t threadId);

// Gives the calling thread the weakest ordinary scheduling share (nice 19). Call it from the thread
// itself, started at JUCE's low priority: an idle-class thread could hold a lock for seconds under
// load and stall the message thread.
void lowerCurrentThreadToLowestPriority();
// Gives the thread of that kernel id (currentThreadId) the normal share back (nice 0), so that a
// thread being stopped gets the time to see it. False when the system refuses: lowering a nice value
// needs CAP_SYS_NICE or an RLIMIT_NICE allowance.
bool raiseThreadToNormalPriority(std::uint32_t threadId);
} // namespace osal
