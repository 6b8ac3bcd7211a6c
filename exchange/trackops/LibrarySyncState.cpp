/*
 * Answers through an installable callback, which is copied under hookLock but called after the
 * lock is released, so the callback can use these functions itself without deadlock.
 */
#include "exchange/trackops/LibrarySyncState.h"

#include <mutex>

namespace
{
std::mutex hookLock;

std::function<bool()>& hook()
{
    static std::function<bool()> installed;
    return installed;
}
} // namespace

void setLibrarySyncingHook(std::function<bool()> isSyncing)
{
    const std::scoped_lock guard(hookLock);
    hook() = std::move(isSyncing);
}

bool isLibrarySyncing()
{
    std::function<bool()> isSyncing;
    {
        const std::scoped_lock guard(hookLock);
        isSyncing = hook();
    }
    return isSyncing && isSyncing();
}
