/*
 * Passes each tick of one queue timer on to a list of clients it does not own.
 */
#include "foundation/timers/HpTimerInternal.h"

#include "foundation/timers/TimerQueue.h"

#include <algorithm>

namespace timing::IHpTimerInternal
{
HpTimerInternal::HpTimerInternal(TimerQueue& queue) : Timer(queue)
{
    startTimer(periodMilliseconds);
}

HpTimerInternal& HpTimerInternal::instance()
{
    // The queue is built first and so destroyed last, which this timer's destructor relies on to
    // stop itself.
    static HpTimerInternal processTimer(TimerQueue::instance());
    return processTimer;
}

void HpTimerInternal::addClient(Client& client)
{
    clients.push_back(&client);
}

void HpTimerInternal::removeClient(Client& client)
{
    // Erasing here would shift later clients down during a tick, and the indexed pass would skip
    // one.
    std::replace(clients.begin(), clients.end(), &client, static_cast<Client*>(nullptr));
}

void HpTimerInternal::timerCallback()
{
    // Indexed, not iterated: a client may add another during the pass.
    for (std::size_t i = 0; i < clients.size(); ++i)
        if (clients[i] != nullptr && clients[i]->active)
            clients[i]->hpTimerCallback();
    std::erase(clients, nullptr);
}
} // namespace timing::IHpTimerInternal
