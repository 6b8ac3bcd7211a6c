#pragma once

#include "audioengine/events/Event.h"

#include <cstdint>
#include <mutex>

namespace vexolin::audioengine
{
// The events of one block, by pointer (not owned). Each effect builds a filtered view for its own
// code with the filtering constructor; no copy allocates, so views are made on the audio thread.
class EventBuffer
{
public:
    static constexpr int capacity = 128;

    EventBuffer() = default;
    // The events of `source` whose m_id equals `id`, in order, and its block start time. The
    // source's lock is not taken.
    EventBuffer(const EventBuffer& source, std::uint32_t id);
    virtual ~EventBuffer() = default;

    // False when the buffer is full.
    bool add(Event* event);

    Event* events[capacity] = {};
    int count = 0;
    std::recursive_mutex lock;
    // The sample clock at the first sample of the block, written by the driver of the graph.
    std::int64_t blockStartTime = 0;
};
} // namespace vexolin::audioengine
