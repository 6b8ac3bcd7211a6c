// The archive forms of the events, instantiated for every archive kind of the program.
#include "audioengine/archive/EventArchive.h"
#include "foundation/serialization/ArchiveInstantiation.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

using boost::serialization::base_object;
using boost::serialization::make_nvp;

namespace vexolin::audioengine
{
// A namespace-scope const has internal linkage by default; the extern declaration in the included
// header makes this one visible to other translation units, so that the header's pointer to it can
// link.
const bool eventArchiveFormsLinked = true;

// One body serves both directions, since operator& writes to an output archive and reads from an
// input one. The names become tags in XML, while a binary archive stores no names and relies on
// the order of these lines, so reordering them breaks existing binary data.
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
    // Going through base_object, rather than calling Event::serialize directly, also registers the
    // relation between derived class and base that Boost needs to convert pointers between them.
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

// The serialize bodies are visible in this translation unit alone, so a form not instantiated here
// leaves callers with an unresolved symbol. A further event type needs a line here and an export
// below.
#define VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE(Archive)                                                        \
    template void Event::serialize(Archive&, unsigned);                                                          \
    template void ParamChangeEvent::serialize(Archive&, unsigned);                                               \
    template void CrushParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void DelayParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void FilterParamChangeEvent::serialize(Archive&, unsigned);                                         \
    template void PeqParamChangeEvent::serialize(Archive&, unsigned);                                            \
    template void TransParamChangeEvent::serialize(Archive&, unsigned);                                          \
    template void ReverbParamChangeEvent::serialize(Archive&, unsigned);

VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_EVENTS_FOR_ARCHIVE)
} // namespace vexolin::audioengine

// These complete the export keys declared in the header, letting an event held by a base pointer
// be saved and recreated as its real type. They stand outside the namespace because the macro
// opens Boost's own namespaces.
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::ParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::CrushParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::DelayParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::FilterParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::PeqParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::TransParamChangeEvent)
BOOST_CLASS_EXPORT_IMPLEMENT(vexolin::audioengine::ReverbParamChangeEvent)
