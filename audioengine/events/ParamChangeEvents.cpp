#include "audioengine/events/ParamChangeEvents.h"

#include "audioengine/archive/EventArchive.h"
#include "foundation/serialization/Archives.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <sstream>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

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
    float value = static_cast<float>(m_value);
    if (visitor != nullptr)
        visitor->handleParameter(&m_channelId, &m_timeStamp, &m_parameterType, &value);
}

// The archive forms live here, beside the event code every user links, so that the export
// registrations reach every program that archives events through base pointers.
template <class Archive>
void Event::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("m_timeStamp", m_timeStamp);
    archive& make_nvp("m_used", m_used);
    archive& make_nvp("m_id", m_id);
    archive& make_nvp("m_channelId", m_channelId);
    archive& make_nvp("m_outChannel", m_outChannel);
}

template <std::uint32_t Id, bool Described>
template <class Archive>
void EffectParamChangeEvent<Id, Described>::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("Event", base_object<Event>(*this));
    archive& make_nvp("m_parameterType", m_parameterType);
    archive& make_nvp("m_value", m_value);
    archive& make_nvp("m_effectId", m_effectId);
}

template <class Archive>
void ParamChangeEvent::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("Event", base_object<Event>(*this));
    archive& make_nvp("m_parameterType", m_parameterType);
    archive& make_nvp("m_value", m_value);
}

#define VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(Archive)                                                        \
    template void Event::serialize(Archive&, unsigned);                                                          \
    template void ParamChangeEvent::serialize(Archive&, unsigned);                                               \
    template void CrushParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void DelayParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void FilterParamChangeEvent::serialize(Archive&, unsigned);                                         \
    template void PeqParamChangeEvent::serialize(Archive&, unsigned);                                            \
    template void TransParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void ReverbParamChangeEvent::serialize(Archive&, unsigned);

VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::xml_oarchive)
VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::xml_iarchive)
VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::xml_woarchive)
VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::xml_wiarchive)
VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::binary_oarchive)
VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(boost::archive::binary_iarchive)
} // namespace vexolin::audioengine

BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::ParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::CrushParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::DelayParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FilterParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::PeqParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::TransParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::ReverbParamChangeEvent)
