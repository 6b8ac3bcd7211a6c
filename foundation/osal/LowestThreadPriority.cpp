#include "foundation/osal/LowestThreadPriority.h"

#include "foundation/osal/ThreadId.h"

#include <sys/resource.h>

namespace osal
{
void lowerCurrentThreadToLowestPriority()
{
    // On Linux a nice value set for a thread id applies to that thread alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), 19);
}
} // namespace osal
