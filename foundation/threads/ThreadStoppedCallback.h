#pragma once

#include <cstdint>

// Callbacks told when a thread ends. Every thread that has called armThreadStoppedGuard() calls, as
// it ends, threadStopped of every registered callback, the most recently registered first, with its
// own kernel thread id (osal::currentThreadId()).
class ThreadStoppedCallback
{
public:
    virtual ~ThreadStoppedCallback() = default;
    virtual void threadStopped(std::uint32_t threadId) = 0;

    // Registering a callback that is already listed does nothing.
    static void registerCallback(ThreadStoppedCallback* callback);
    static void unregisterCallback(ThreadStoppedCallback* callback);
};

// Makes the calling thread report its end to the callbacks; cheap to call again.
void armThreadStoppedGuard();
