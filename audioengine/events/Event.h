#pragma once

#include <cstdint>
#include <string>

namespace boost::serialization
{
class access;
}

namespace vexolin::audioengine
{
class EventVisitor;

// A timed message addressed to one kind of process by its four-character code. Events are owned by
// whoever created them; event buffers only point at them.
class Event
{
public:
    explicit Event(std::uint32_t id);
    virtual ~Event() = default;

    virtual bool isUsed() const;
    virtual void hook(void* data);
    virtual std::string toString() const = 0;
    virtual void dispatch(EventVisitor* visitor);

    std::int64_t m_timeStamp = 0;
    bool m_used = false;
    std::uint32_t m_id;
    std::int32_t m_channelId = 0;
    std::int32_t m_outChannel = 0;

protected:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
} // namespace vexolin::audioengine
