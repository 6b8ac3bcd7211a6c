#pragma once

namespace osal
{
// Gives the calling thread the weakest ordinary scheduling share (nice 19). Call it from the thread
// itself, started at JUCE's low priority: an idle-class thread could hold a lock for seconds under
// load and stall the message thread.
void lowerCurrentThreadToLowestPriority();
} // namespace osal
