/*
 * Gives events their defaults: hook and dispatch do nothing unless a subclass overrides them.
 */
#include "audioengine/events/Event.h"

namespace vexolin::audioengine
{
Event::Event(std::uint32_t id) : m_id(id) {}

bool Event::isUsed() const
{
    return m_used;
}

void Event::hook(void*) {}

void Event::dispatch(EventVisitor*) {}
} // namespace vexolin::audioengine
