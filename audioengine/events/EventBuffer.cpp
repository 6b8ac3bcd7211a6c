/*
 * Collects event pointers in a fixed array, one at a time or filtered from another buffer.
 */
#include "audioengine/events/EventBuffer.h"

namespace vexolin::audioengine
{
EventBuffer::EventBuffer(const EventBuffer& source, std::uint32_t id)
    : blockStartTime(source.blockStartTime)
{
    // Needs no capacity check, since the source array is no larger.
    for (int i = 0; i < source.count; ++i)
        if (source.events[i]->m_id == id)
            events[count++] = source.events[i];
}

bool EventBuffer::add(Event* event)
{
    if (count == capacity)
        return false;
    events[count++] = event;
    return true;
}
} // namespace vexolin::audioengine
