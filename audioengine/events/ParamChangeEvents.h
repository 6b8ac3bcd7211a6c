#pragma once

#include "audioengine/events/Event.h"
#include "audioengine/events/EventVisitor.h"
#include "audioengine/graph/TypeCode.h"

#include <string>

namespace vexolin::audioengine
{
// "<event id='<id>' type='TODO' value='<value>'/>": the text form some parameter events give.
std::string describeParameterEvent(std::uint32_t id, double value);

// A parameter change for one effect kind. m_parameterType numbers the parameter of the target
// process; m_value is normalised and clamped to [0, 1] by the process that applies it.
template <std::uint32_t Id, bool Described>
class EffectParamChangeEvent : public Event
{
public:
    EffectParamChangeEvent() : Event(Id) {}

    std::string toString() const override
    {
        return Described ? describeParameterEvent(m_id, m_value) : std::string();
    }

    void dispatch(EventVisitor* visitor) override
    {
        float value = static_cast<float>(m_value);
        if (visitor != nullptr)
            visitor->handleParameterChange(&m_channelId, &m_timeStamp, &m_effectId,
                                           &m_parameterType, &value, nullptr);
    }

    std::int32_t m_parameterType = 0;
    double m_value = 0.0;
    std::int32_t m_effectId = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};

using DelayParamChangeEvent = EffectParamChangeEvent<typeCode("echo"), false>;
using CrushParamChangeEvent = EffectParamChangeEvent<typeCode("crsh"), true>;
using FilterParamChangeEvent = EffectParamChangeEvent<typeCode("xfil"), true>;
using PeqParamChangeEvent = EffectParamChangeEvent<typeCode("peqr"), true>;
using TransParamChangeEvent = EffectParamChangeEvent<typeCode("trns"), false>;
using ReverbParamChangeEvent = EffectParamChangeEvent<typeCode("reve"), false>;

// A band change of the three-band equaliser: m_value is the band's gain in dB, a real value.
class ParamChangeEvent : public Event
{
public:
    ParamChangeEvent();

    std::string toString() const override;
    void dispatch(EventVisitor* visitor) override;

    std::int32_t m_parameterType = 0;
    double m_value = 0.0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);
};
} // namespace vexolin::audioengine
