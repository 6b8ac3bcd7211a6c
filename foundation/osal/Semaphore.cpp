/*
 * Wraps an unnamed POSIX semaphore, turning its errors into exceptions and retrying when a signal
 * interrupts a wait.
 */
#include "foundation/osal/Semaphore.h"

#include <cerrno>
#include <climits>
#include <exception>

namespace osal
{
// Stops the build where the platform's limit differs from maximumCount.
static_assert(SEM_VALUE_MAX == Semaphore::maximumCount);

Semaphore::Semaphore(int initialCount)
{
    // The sign is tested first: the cast would turn -1 into a huge count.
    if (initialCount < 0 || sem_init(&handle, 0, static_cast<unsigned>(initialCount)) != 0)
        throw std::exception();
}

Semaphore::~Semaphore()
{
    sem_destroy(&handle);
}

void Semaphore::wait()
{
    // A signal handler interrupting the wait is not a failure: wait on.
    while (sem_wait(&handle) != 0)
        if (errno != EINTR)
            throw std::exception();
}

bool Semaphore::tryWait()
{
    while (sem_trywait(&handle) != 0)
    {
        if (errno == EAGAIN)
            return false;
        if (errno != EINTR)
            throw std::exception();
    }
    return true;
}

void Semaphore::post()
{
    if (sem_post(&handle) != 0)
        throw std::exception();
}
} // namespace osal
