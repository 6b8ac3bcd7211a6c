#pragma once

#include "audioengine/events/EventBuffer.h"

#include <cstdint>

namespace vexolin::audioengine
{
// Hands every event of `id` in the block to `apply` as EventType and marks it used. A null buffer
// holds no events. Allocates nothing: the filtered view lives on the stack.
template <class EventType, class Apply>
void applyEffectEvents(EventBuffer* events, std::uint32_t id, Apply&& apply)
{
    if (events == nullptr)
        return;
    const EventBuffer mine(*events, id);
    for (int i = 0; i < mine.count; ++i)
    {
        apply(static_cast<EventType&>(*mine.events[i]));
        mine.events[i]->m_used = true;
    }
}
} // namespace vexolin::audioengine
