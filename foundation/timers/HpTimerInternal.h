#pragma once

#include "foundation/timers/Timer.h"

#include <vector>

namespace timing::IHpTimerInternal
{
// Something called on every tick of the permanent 26 ms timer while its active flag is set.
class Client
{
public:
    virtual ~Client() = default;
    virtual void hpTimerCallback() = 0;

    bool active = true;
};

// The permanent 26 ms timer: it keeps one entry in the queue, so the message loop wakes at least
// every 26 ms, and ticks its clients in the order they were added. Message thread only.
class HpTimerInternal : public Timer
{
public:
    static constexpr int periodMilliseconds = 26;

    explicit HpTimerInternal(TimerQueue& queue);

    // The process-wide one, running on the process-wide queue from its first use until exit.
    static HpTimerInternal& instance();

    void addClient(Client& client);
    // Safe during a tick: the client's place is emptied and dropped after the pass.
    void removeClient(Client& client);

    void timerCallback() override;

private:
    std::vector<Client*> clients;
};
} // namespace timing::IHpTimerInternal
