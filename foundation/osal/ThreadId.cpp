/*
 * Asks Linux for the calling thread's id through gettid.
 */
#include "foundation/osal/ThreadId.h"

#include <unistd.h>

namespace osal
{
std::uint32_t currentThreadId()
{
    return static_cast<std::uint32_t>(gettid());
}
} // namespace osal
