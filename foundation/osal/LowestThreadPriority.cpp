#include "foundation/osal/LowestThreadPriority.h"

#include "foundation/osal/ThreadId.h"

#include <sys/resource.h>

namespace osal
{
namespace
{
constexpr int lowestShare = 19;
constexpr int normalShare = 0;
} // namespace

// On Linux a nice value set for a thread id applies to that thread alone.
void lowerCurrentThreadToLowestPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), lowestShare);
}

bool raiseThreadToNormalPriority(std::uint32_t threadId)
{
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), normalShare) == 0;
}
} // namespace osal
