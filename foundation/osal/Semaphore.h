#pragma once

#include <semaphore.h>

namespace osal
{
// A counting semaphore without a name. Every failure of the operating system throws a
// std::exception without text.
class Semaphore
{
public:
    static constexpr int maximumCount = 0x7FFFFFFF;

    explicit Semaphore(int initialCount);
    ~Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Takes one count, waiting as long as it takes.
    void wait();
    // Takes one count when there is one; false otherwise, at once.
    bool tryWait();
    // Adds one count; throws beyond maximumCount.
    void post();

private:
    sem_t handle;
};
} // namespace osal
