/*
 * Lets one thread release another blocked in waitForChange, through a counter and a flag under one
 * mutex. Announcements are counted, so those made before a wait are kept, and each lets one wait
 * return.
 */
#pragma once

#include "foundation/osal/MountTableChanges.h"

#include <condition_variable>
#include <mutex>

// Mount-table changes that a test announces by hand, for a watcher waiting on another thread.
class AnnouncedMountTableChanges : public osal::IMountTableChanges
{
public:
    Wait waitForChange() override
    {
        std::unique_lock hold(lock);
        arrived.wait(hold, [this] { return pending > 0 || woken; });
        // Waking goes before pending changes and is never reset, so later waits return at once.
        if (woken)
            return Wait::woken;
        --pending;
        return Wait::changed;
    }

    void wake() override { update([this] { woken = true; }); }
    void announce() { update([this] { ++pending; }); }

private:
    template <typename Change>
    void update(Change change)
    {
        std::lock_guard guard(lock);
        change();
        arrived.notify_all();
    }

    std::mutex lock;
    std::condition_variable arrived;
    int pending = 0;
    bool woken = false;
};
