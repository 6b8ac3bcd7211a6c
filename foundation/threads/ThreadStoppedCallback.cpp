/*
 * Reports thread ends through the destructor of a thread_local object, which the C++ runtime runs
 * as an armed thread exits. The callback list is shared by all threads under one lock.
 */
#include "foundation/threads/ThreadStoppedCallback.h"

#include "foundation/osal/ThreadId.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
struct CallbackList
{
    std::recursive_mutex lock;
    std::vector<ThreadStoppedCallback*> callbacks;
};

// Leaked on purpose: threads may end after static destruction has begun.
CallbackList& callbackList()
{
    static auto* list = new CallbackList;
    return *list;
}

struct ThreadEndGuard
{
    ~ThreadEndGuard()
    {
        const auto id = osal::currentThreadId();
        auto& list = callbackList();
        // Held through the whole pass, so an unregisterCallback from another thread returns only
        // after the running calls are over.
        std::scoped_lock hold(list.lock);
        for (auto it = list.callbacks.rbegin(); it != list.callbacks.rend(); ++it)
            (*it)->threadStopped(id);
    }
};
} // namespace

void ThreadStoppedCallback::registerCallback(ThreadStoppedCallback* callback)
{
    auto& list = callbackList();
    std::scoped_lock hold(list.lock);
    if (std::find(list.callbacks.begin(), list.callbacks.end(), callback) == list.callbacks.end())
        list.callbacks.push_back(callback);
}

void ThreadStoppedCallback::unregisterCallback(ThreadStoppedCallback* callback)
{
    auto& list = callbackList();
    std::scoped_lock hold(list.lock);
    std::erase(list.callbacks, callback);
}

void armThreadStoppedGuard()
{
    // Constructed when a thread first passes here; later calls on that thread find it already in
    // place.
    thread_local ThreadEndGuard guard;
    (void)guard;
}
