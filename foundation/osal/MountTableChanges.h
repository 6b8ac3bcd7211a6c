#pragma once

#include "foundation/osal/MountTable.h"

#include <string>

namespace osal
{
// Waits for the mount table to change. wake() may come from any thread and makes the current or the
// next wait return woken, so a watcher can be stopped while it waits.
class IMountTableChanges
{
public:
    enum class Wait
    {
        changed,
        woken,
    };

    virtual ~IMountTableChanges() = default;
    virtual Wait waitForChange() = 0;
    virtual void wake() = 0;
};

// The changes of the mount table at a path: the kernel's table (processMountTable) reports one as
// POLLPRI; a plain file in its format, which poll never marks, is followed through inotify on its
// folder (written and closed, renamed over or removed). An eventfd carries the wake-up. Throws
// std::system_error when the table's watch or the eventfd cannot be opened.
class ProcMountTableChanges : public IMountTableChanges
{
public:
    explicit ProcMountTableChanges(const std::string& mountInfoPath = mountTablePath());
    ~ProcMountTableChanges() override;

    ProcMountTableChanges(const ProcMountTableChanges&) = delete;
    ProcMountTableChanges& operator=(const ProcMountTableChanges&) = delete;

    Wait waitForChange() override;
    void wake() override;

private:
    bool tableChanged();

    std::string plainFileName; // empty while watching the kernel's table
    int watched;
    short watchedEvents;
    int wakeUp;
};
} // namespace osal
