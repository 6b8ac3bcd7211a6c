#pragma once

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

// The changes of this process's mount table: /proc/self/mountinfo reports one as POLLPRI, and an
// eventfd carries the wake-up. Throws std::system_error when either cannot be opened.
class ProcMountTableChanges : public IMountTableChanges
{
public:
    ProcMountTableChanges();
    ~ProcMountTableChanges() override;

    ProcMountTableChanges(const ProcMountTableChanges&) = delete;
    ProcMountTableChanges& operator=(const ProcMountTableChanges&) = delete;

    Wait waitForChange() override;
    void wake() override;

private:
    int mountInfo;
    int wakeUp;
};
} // namespace osal
