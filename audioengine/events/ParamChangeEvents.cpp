/*
 * Builds the text form of a parameter event and passes equaliser band changes to a visitor.
 */
#include "audioengine/events/ParamChangeEvents.h"

#include <sstream>

namespace vexolin::audioengine
{
std::string describeParameterEvent(std::uint32_t id, double value)
{
    std::ostringstream text;
    text << "<event id='" << id << "' type='TODO' value='" << value << "'/>";
    return text.str();
}

ParamChangeEvent::ParamChangeEvent() : Event(typeCode("xeq3")) {}

std::string ParamChangeEvent::toString() const
{
    return describeParameterEvent(m_id, m_value);
}

void ParamChangeEvent::dispatch(EventVisitor* visitor)
{
    // A local float copy: what a visitor writes to it does not reach m_value, unlike writes
    // through the other pointers, which change the event.
    float value = static_cast<float>(m_value);
    if (visitor != nullptr)
        visitor->handleParameter(&m_channelId, &m_timeStamp, &m_parameterType, &value);
}
} // namespace vexolin::audioengine
