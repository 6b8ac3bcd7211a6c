/*
 * Collects callbacks from many threads in a locked vector and lets JUCE's async update run them in
 * batches. Each append triggers an update, and triggers that arrive before it runs merge, so one
 * update may serve many callbacks.
 */
#include "foundation/async/AsyncUpdaterCallBack.h"

#include "foundation/logging/Logger.h"

JUCE_IMPLEMENT_SINGLETON(AsyncUpdaterCallBack)

AsyncUpdaterCallBack::AsyncUpdaterCallBack()
{
    logDebug("AsyncUpdaterCallBack: the message-thread callback queue is created");
}

AsyncUpdaterCallBack::~AsyncUpdaterCallBack()
{
    clearSingletonInstance();
}

void AsyncUpdaterCallBack::callOnMessageThread(Callback callback)
{
    auto* instance = getInstance();
    if (instance == nullptr)
    {
        logError("AsyncUpdaterCallBack: callback dropped, the queue is still being built");
        return;
    }
    instance->append(std::move(callback));
}

void AsyncUpdaterCallBack::append(Callback callback)
{
    {
        std::lock_guard guard(mutex);
        queued.push_back(std::move(callback));
    }
    triggerAsyncUpdate();
}

void AsyncUpdaterCallBack::handleAsyncUpdate()
{
    std::vector<Callback> due;
    {
        std::lock_guard guard(mutex);
        // Taking the batch out lets the callbacks run without the mutex, so one of them can queue
        // another without deadlocking.
        due.swap(queued);
    }
    for (auto& callback : due)
        callback();
}
