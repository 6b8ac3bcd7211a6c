// The archive form of the placement that every event stores, for every archive kind.
#include "foundation/serialization/ArchiveInstantiation.h"
#include "mixmodel/archive/EventArchiveIdentity.h"
#include "mixmodel/events/PositionedEventRegistry.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

using boost::serialization::make_nvp;

// Writing and reading both register the event under the identifier they carry.
template <class Archive>
void PositionedEvent::serialize(Archive& archive, unsigned)
{
    archive& make_nvp("Start", Start);
    archive& make_nvp("Length", Length);
    archive& make_nvp("LOffset", LOffset);
    archive& make_nvp("ROffset", ROffset);
    archive& make_nvp("LimitSize", LimitSize);
    std::string id = SessionEventId.toStdString();
    archive& make_nvp("SessionEventId", id);
    SessionEventId = juce::String::fromUTF8(id.data(), static_cast<int>(id.size()));
    if (SessionEventId.isNotEmpty())
        PositionedEventRegistry::getInstance().add(this);
}

#define VANTRELLE_INSTANTIATE_POSITIONED_EVENT(Archive)                                                          \
    template void PositionedEvent::serialize(Archive&, unsigned);
VANTRELLE_FOR_EVERY_ARCHIVE(VANTRELLE_INSTANTIATE_POSITIONED_EVENT)
